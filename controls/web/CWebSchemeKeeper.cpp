/*
 * Creates, on first use, one hidden frame whose constructor registers kWebScheme, and hands out
 * the picture grants and data offers that frame owns. A request that comes straight from WebKit is
 * tried against the offers first, then against the served files. The three public functions go
 * through Keeper(), so whichever is called first does the registration; it makes windows and so
 * belongs on the main thread.
 */
#include "CWebSchemeKeeper.h"

#include "CResSchemeHandler.h"
#include "WebKitOwnScheme.h"
#include "local_picture_grants.h"
#include "page_data_offers.h"
#include "web_navigation.h"

#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <memory>

namespace {

// The whole of a file our pages' handler serves.
std::optional<OwnSchemeAnswer> ReadServedFile(CResSchemeHandler &files, const std::string &url)
{
    const std::unique_ptr<wxFSFile> file(files.GetFile(wxString::FromUTF8(url)));
    wxInputStream *stream = file ? file->GetStream() : nullptr;
    if (stream == nullptr)
        return std::nullopt;
    std::string bytes(stream->GetLength(), '\0');
    // An empty file is a valid answer of length 0; a short read gives no answer rather than a
    // truncated one.
    if (!bytes.empty() && !stream->ReadAll(bytes.data(), bytes.size()))
        return std::nullopt;
    OwnSchemeAnswer answer;
    answer.nLength = bytes.size();
    answer.bytes = std::make_shared<const std::string>(std::move(bytes));
    answer.mime = file->GetMimeType().utf8_string();
    return answer;
}

// Never shown; it does not keep the program running once the last window
// of the user is gone.
class CWebSchemeKeeper final : public wxFrame {
public:
    CWebSchemeKeeper() : wxFrame(nullptr, wxID_ANY, "hvres")
    {
        auto files = std::make_shared<CResSchemeHandler>(m_pictures);
        // The lambda captures this, so the frame has to outlive the registration.
        const bool bDirect = RegisterOwnSchemeWithWebKit(kWebScheme, [this, files](const std::string &url) {
            if (const std::optional<PageDataPiece> piece = m_offers.Take(url))
                return std::optional<OwnSchemeAnswer>(
                    OwnSchemeAnswer{piece->bytes, piece->nOffset, piece->nLength, "text/plain"});
            return ReadServedFile(*files, url);
        });
        wxWebView *view = wxWebView::New();
        // The handler is in place before Create() loads the first address.
        if (!bDirect)
            view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new CResSchemeHandler(m_pictures)));
        view->Create(this, wxID_ANY, "about:blank");
    }
    bool ShouldPreventAppExit() const override { return false; }

    CLocalPictureGrants m_pictures;
    CPageDataOffers m_offers;
};

CWebSchemeKeeper &Keeper()
{
    static CWebSchemeKeeper *keeper = new CWebSchemeKeeper;
    return *keeper;
}

} // namespace

void EnsureOwnSchemeRegistered()
{
    Keeper();
}

CLocalPictureGrants &OwnSchemePictures()
{
    return Keeper().m_pictures;
}

CPageDataOffers &OwnSchemeOffers()
{
    return Keeper().m_offers;
}
