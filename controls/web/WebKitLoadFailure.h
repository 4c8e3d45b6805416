// The failed page loads of one web view, taken from WebKit before it shows
// a page of its own for them: an English error text ("Could not connect:
// ...") that no window of the program should ever show. A load that was only
// replaced or stopped (another address asked for, a navigation refused) is
// no failure and is left to the engine.
#pragma once

#include <functional>

class wxWebView;

class CWebKitLoadFailure {
public:
    using Handler = std::function<void()>;

    CWebKitLoadFailure() = default;
    ~CWebKitLoadFailure();
    CWebKitLoadFailure(const CWebKitLoadFailure &) = delete;
    CWebKitLoadFailure &operator=(const CWebKitLoadFailure &) = delete;

    // handler runs on the main thread for each page of the view that could
    // not be loaded; the engine then shows nothing of its own. False (the
    // engine keeps its way) where the view is not WebKit's or WebKit's
    // functions are missing.
    bool Open(wxWebView &view, Handler handler);
    // Before the view goes: no failure reaches the handler any more.
    void Close();

private:
    static int OnLoadFailed(void *webView, int loadEvent, const char *uri, void *error, void *self);

    void *m_pView = nullptr;
    unsigned long m_nSignal = 0;
    Handler m_handler;
};
