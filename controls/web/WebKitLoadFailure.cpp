#include "WebKitLoadFailure.h"

#include <wx/webview.h>

#ifdef __WXGTK__
#include "gtk_symbols.h"

#include <cstdint>

namespace {

// WebKit's and GLib's own functions, found in the libraries wx's web view
// has loaded (the program builds without their headers).
using gtk_symbols::Lookup;

using gtk_symbols::SignalCallback;
using gtk_symbols::SignalConnectFn;
using gtk_symbols::SignalDisconnectFn;
using QuarkFn = uint32_t (*)();

// GLib's error record, as GLib lays it out.
struct GErrorRecord {
    uint32_t domain;
    int code;
    char *message;
};

// WebKit's codes of a load that was stopped rather than failed.
constexpr int kNetworkErrorCancelled = 302;
constexpr int kPolicyErrorFrameLoadInterrupted = 102;
constexpr int kPluginErrorWillHandleLoad = 204;

struct WebKitFunctions {
    SignalConnectFn connect = Lookup<SignalConnectFn>("g_signal_connect_data");
    SignalDisconnectFn disconnect = Lookup<SignalDisconnectFn>("g_signal_handler_disconnect");
    QuarkFn networkError = Lookup<QuarkFn>("webkit_network_error_quark");
    QuarkFn policyError = Lookup<QuarkFn>("webkit_policy_error_quark");
    // Gone from later engines; a missing one stops nothing.
    QuarkFn pluginError = Lookup<QuarkFn>("webkit_plugin_error_quark");

    bool Complete() const { return connect && disconnect && networkError && policyError; }
};

const WebKitFunctions &Functions()
{
    static const WebKitFunctions functions;
    return functions;
}

bool IsStoppedLoad(const GErrorRecord *error)
{
    if (error == nullptr)
        return false;
    const WebKitFunctions &f = Functions();
    return (error->domain == f.networkError() && error->code == kNetworkErrorCancelled) ||
           (error->domain == f.policyError() && error->code == kPolicyErrorFrameLoadInterrupted) ||
           (f.pluginError && error->domain == f.pluginError() && error->code == kPluginErrorWillHandleLoad);
}

} // namespace

CWebKitLoadFailure::~CWebKitLoadFailure()
{
    Close();
}

bool CWebKitLoadFailure::Open(wxWebView &view, Handler handler)
{
    const WebKitFunctions &f = Functions();
    void *webView = view.GetNativeBackend();
    if (!f.Complete() || m_pView || !webView)
        return false;
    m_handler = std::move(handler);
    // Before the engine's own handler, which would show its error page, and
    // before wx's, which runs after it.
    m_nSignal = f.connect(webView, "load-failed", reinterpret_cast<SignalCallback>(&CWebKitLoadFailure::OnLoadFailed),
                          this, nullptr, 0);
    if (m_nSignal == 0) {
        m_handler = nullptr;
        return false;
    }
    m_pView = webView;
    return true;
}

void CWebKitLoadFailure::Close()
{
    if (!m_pView)
        return;
    Functions().disconnect(m_pView, m_nSignal);
    m_pView = nullptr;
    m_nSignal = 0;
    m_handler = nullptr;
}

int CWebKitLoadFailure::OnLoadFailed(void *, int, const char *, void *error, void *self)
{
    if (IsStoppedLoad(static_cast<const GErrorRecord *>(error)))
        return 0;
    auto *failure = static_cast<CWebKitLoadFailure *>(self);
    if (failure->m_handler)
        failure->m_handler();
    // Handled: the engine shows no page of its own.
    return 1;
}

#else

CWebKitLoadFailure::~CWebKitLoadFailure() = default;

bool CWebKitLoadFailure::Open(wxWebView &, Handler)
{
    return false;
}

void CWebKitLoadFailure::Close() {}

int CWebKitLoadFailure::OnLoadFailed(void *, int, const char *, void *, void *)
{
    return 0;
}

#endif
