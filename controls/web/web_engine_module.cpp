// The web engine module's entry: the one engine of the process, which makes
// the web windows' views and keeps the pictures our pages may show.
#include "CWebPageView.h"
#include "CWebSchemeKeeper.h"
#include "IWebEngine.h"
#include "local_picture_grants.h"
#include "page_data_offers.h"

namespace {

class CWebEngine final : public IWebEngine {
public:
    std::unique_ptr<IWebPageView> NewPageView(wxWindow &parent, const WebWindowPolicy &policy,
                                              IWebPageView::Handlers handlers) override
    {
        return std::make_unique<CWebPageView>(parent, policy, std::move(handlers));
    }
    bool GrantLocalPicture(const std::string &path) override { return OwnSchemePictures().Grant(path); }
    bool IsLocalPictureGranted(const std::string &path) const override
    {
        return OwnSchemePictures().IsGranted(path);
    }
    std::string OfferPageData(std::shared_ptr<const std::string> bytes) override
    {
        return OwnSchemeOffers().Offer(std::move(bytes));
    }
    void WithdrawPageData(const std::string &address) override { OwnSchemeOffers().Withdraw(address); }
};

} // namespace

extern "C" __attribute__((visibility("default"))) IWebEngine *HalvickWebEngine()
{
    // Lives as long as the process: the module is never closed.
    static CWebEngine engine;
    return &engine;
}
