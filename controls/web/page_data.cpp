#include "page_data.h"

#include "IWebEngine.h"
#include "page_data_offers.h"
#include "web_engine_loader.h"

#include <memory>
#include <utility>

CPageDataOffer::CPageDataOffer(std::string bytes)
{
    IWebEngine *engine = WebEngine();
    if (engine == nullptr)
        return;
    m_nPieces = PageDataPieces(bytes.size());
    m_strAddress = engine->OfferPageData(std::make_shared<const std::string>(std::move(bytes)));
}

CPageDataOffer::~CPageDataOffer()
{
    Withdraw();
}

CPageDataOffer::CPageDataOffer(CPageDataOffer &&other) noexcept
    : m_strAddress(std::exchange(other.m_strAddress, {})), m_nPieces(std::exchange(other.m_nPieces, 0))
{
}

CPageDataOffer &CPageDataOffer::operator=(CPageDataOffer &&other) noexcept
{
    if (this != &other) {
        Withdraw();
        m_strAddress = std::exchange(other.m_strAddress, {});
        m_nPieces = std::exchange(other.m_nPieces, 0);
    }
    return *this;
}

void CPageDataOffer::Withdraw()
{
    if (m_strAddress.empty())
        return;
    if (IWebEngine *engine = WebEngine())
        engine->WithdrawPageData(m_strAddress);
    m_strAddress.clear();
    m_nPieces = 0;
}
