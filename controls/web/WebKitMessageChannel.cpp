/*
 * Carries script messages from a page to a C++ handler through WebKit functions looked up by name
 * at run time. Open() connects a signal and registers the message name, OnMessage() turns each
 * message into text for the handler, and Close() undoes both steps. A non-null m_pManager marks
 * the channel as open. WebKit holds the object's address while it is open, so the object must stay
 * where it is until Close(). Outside GTK, Open() just returns false.
 */
#include "WebKitMessageChannel.h"

#include <wx/webview.h>

#ifdef __WXGTK__
#include <dlfcn.h>

namespace {

// WebKit's and GLib's own functions, found in the libraries wx's web view
// has loaded (the program builds without their headers). A missing one
// leaves the registration to wx.
template <typename Fn>
Fn Lookup(const char *name)
{
    // A name that is not found gives null, which Complete() checks for.
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

using GetManagerFn = void *(*)(void *webView);
using RegisterFn = int (*)(void *manager, const char *name);
using UnregisterFn = void (*)(void *manager, const char *name);
using Callback = void (*)();
using ConnectFn = unsigned long (*)(void *instance, const char *signal, Callback handler, void *data,
                                    void (*destroy)(void *, void *), int flags);
using DisconnectFn = void (*)(void *instance, unsigned long id);
using JsValueFn = void *(*)(void *jsResult);
using ToStringFn = char *(*)(void *value);
using FreeFn = void (*)(void *);

struct WebKitFunctions {
    GetManagerFn getManager = Lookup<GetManagerFn>("webkit_web_view_get_user_content_manager");
    RegisterFn registerHandler = Lookup<RegisterFn>("webkit_user_content_manager_register_script_message_handler");
    UnregisterFn unregisterHandler =
        Lookup<UnregisterFn>("webkit_user_content_manager_unregister_script_message_handler");
    ConnectFn connect = Lookup<ConnectFn>("g_signal_connect_data");
    DisconnectFn disconnect = Lookup<DisconnectFn>("g_signal_handler_disconnect");
    JsValueFn jsValue = Lookup<JsValueFn>("webkit_javascript_result_get_js_value");
    ToStringFn toString = Lookup<ToStringFn>("jsc_value_to_string");
    FreeFn free = Lookup<FreeFn>("g_free");

    bool Complete() const
    {
        return getManager && registerHandler && unregisterHandler && connect && disconnect && jsValue && toString &&
               free;
    }
};

const WebKitFunctions &Functions()
{
    // The lookups run once and their results, nulls included, stay for the whole process. Open()
    // is the first to get here, with a view already made, so WebKit's library is loaded by then.
    static const WebKitFunctions functions;
    return functions;
}

} // namespace

CWebKitMessageChannel::~CWebKitMessageChannel()
{
    Close();
}

bool CWebKitMessageChannel::Open(wxWebView &view, const std::string &name, Handler handler)
{
    const WebKitFunctions &f = Functions();
    // A second Open() on an open channel fails and leaves the first registration and its handler
    // as they are.
    if (!f.Complete() || m_pManager)
        return false;
    void *manager = f.getManager(view.GetNativeBackend());
    if (!manager)
        return false;
    m_handler = std::move(handler);
    // The signal's detail selects the name: "x" listens to "script-message-received::x".
    // Connecting before registering means no message can arrive without a listener.
    m_nSignal = f.connect(manager, ("script-message-received::" + name).c_str(),
                          reinterpret_cast<Callback>(&CWebKitMessageChannel::OnMessage), this, nullptr, 0);
    // A name already registered with this manager makes registerHandler fail. The signal is then
    // disconnected again, and as m_pManager is still null, Close() has nothing to undo.
    if (m_nSignal == 0 || !f.registerHandler(manager, name.c_str())) {
        if (m_nSignal)
            f.disconnect(manager, m_nSignal);
        m_nSignal = 0;
        m_handler = nullptr;
        return false;
    }
    // Borrowed from the view without taking a reference, hence the need to close before the view
    // goes.
    m_pManager = manager;
    m_strName = name;
    return true;
}

void CWebKitMessageChannel::Close()
{
    if (!m_pManager)
        return;
    const WebKitFunctions &f = Functions();
    f.disconnect(m_pManager, m_nSignal);
    f.unregisterHandler(m_pManager, m_strName.c_str());
    m_pManager = nullptr;
    m_nSignal = 0;
    m_handler = nullptr;
}

void CWebKitMessageChannel::OnMessage(void *, void *jsResult, void *self)
{
    auto *channel = static_cast<CWebKitMessageChannel *>(self);
    const WebKitFunctions &f = Functions();
    // A missing result or value reaches the handler as an empty string.
    void *value = jsResult ? f.jsValue(jsResult) : nullptr;
    char *text = value ? f.toString(value) : nullptr;
    const std::string message = text ? text : "";
    // The text belongs to the caller; it is copied above and freed before the handler runs.
    if (text)
        f.free(text);
    if (channel->m_handler)
        channel->m_handler(message);
}

#else

CWebKitMessageChannel::~CWebKitMessageChannel() = default;

bool CWebKitMessageChannel::Open(wxWebView &, const std::string &, Handler)
{
    return false;
}

void CWebKitMessageChannel::Close() {}

void CWebKitMessageChannel::OnMessage(void *, void *, void *) {}

#endif
