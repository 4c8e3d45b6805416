#include "CWebSchemeKeeper.h"

#include "CResSchemeHandler.h"
#include "local_picture_grants.h"

#include <wx/frame.h>
#include <wx/webview.h>

namespace {

// Never shown; it does not keep the program running once the last window
// of the user is gone.
class CWebSchemeKeeper final : public wxFrame {
public:
    CWebSchemeKeeper() : wxFrame(nullptr, wxID_ANY, "hvres")
    {
        wxWebView *view = wxWebView::New();
        view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new CResSchemeHandler(m_pictures)));
        view->Create(this, wxID_ANY, "about:blank");
    }
    bool ShouldPreventAppExit() const override { return false; }

    CLocalPictureGrants m_pictures;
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
