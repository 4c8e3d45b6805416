#include "CWebSchemeKeeper.h"

#include "CResSchemeHandler.h"
#include "web_navigation.h"

#include <wx/frame.h>
#include <wx/webview.h>

#include <dlfcn.h>

namespace {

// Our pages show the user's own picture files (file:// addresses), as the
// program's resource pages always could; WebKit lets a page do that only
// when its scheme counts as local. The engine is already loaded by the web
// view; its functions are looked up there, so no engine headers are needed.
void MarkOwnSchemeLocal(wxWebView *view)
{
    using ContextOf = void *(*)(void *);
    using SecurityOf = void *(*)(void *);
    using MarkLocal = void (*)(void *, const char *);
    auto contextOf = reinterpret_cast<ContextOf>(::dlsym(RTLD_DEFAULT, "webkit_web_view_get_context"));
    auto securityOf =
        reinterpret_cast<SecurityOf>(::dlsym(RTLD_DEFAULT, "webkit_web_context_get_security_manager"));
    auto markLocal =
        reinterpret_cast<MarkLocal>(::dlsym(RTLD_DEFAULT, "webkit_security_manager_register_uri_scheme_as_local"));
    void *native = view->GetNativeBackend();
    if (!contextOf || !securityOf || !markLocal || !native)
        return;
    if (void *context = contextOf(native))
        if (void *security = securityOf(context))
            markLocal(security, kWebScheme);
}

// Never shown; it does not keep the program running once the last window
// of the user is gone.
class CWebSchemeKeeper final : public wxFrame {
public:
    CWebSchemeKeeper() : wxFrame(nullptr, wxID_ANY, "hvres")
    {
        wxWebView *view = wxWebView::New();
        view->RegisterHandler(wxSharedPtr<wxWebViewHandler>(new CResSchemeHandler));
        view->Create(this, wxID_ANY, "about:blank");
        MarkOwnSchemeLocal(view);
    }
    bool ShouldPreventAppExit() const override { return false; }
};

} // namespace

void EnsureOwnSchemeRegistered()
{
    static CWebSchemeKeeper *keeper = new CWebSchemeKeeper;
    (void)keeper;
}
