// The page-to-window channel of one web view, registered with WebKit
// directly. wx registers a script-message handler by running a script and
// waiting for its answer: on a new view that is the web process starting,
// half a second and more in a nested event loop inside the window's
// constructor, where every other queued event of the program runs. This
// registration returns at once.
#pragma once

#include <functional>
#include <string>

class wxWebView;

class CWebKitMessageChannel {
public:
    using Handler = std::function<void(const std::string &message)>;

    CWebKitMessageChannel() = default;
    ~CWebKitMessageChannel();
    CWebKitMessageChannel(const CWebKitMessageChannel &) = delete;
    CWebKitMessageChannel &operator=(const CWebKitMessageChannel &) = delete;

    // Pages of the view post to window.webkit.messageHandlers[name]; each
    // message's text reaches handler on the main thread. False (nothing
    // registered) where the view is not WebKit's or WebKit's functions are
    // missing.
    bool Open(wxWebView &view, const std::string &name, Handler handler);
    // Before the view goes: no message reaches the handler any more.
    void Close();

private:
    static void OnMessage(void *manager, void *jsResult, void *self);

    void *m_pManager = nullptr;
    unsigned long m_nSignal = 0;
    std::string m_strName;
    Handler m_handler;
};
