// A web window's page area: a wxWebView that shows our own pages (through
// our scheme) and pages of the configured server host, refuses every other
// address, hands checked page messages to its owner and calls page
// functions for it.
#pragma once

#include "WebKitMessageChannel.h"
#include "web_bridge.h"
#include "web_text.h"

#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class wxEventLoopBase;
class wxWebView;
class wxWebViewEvent;

class CWebWindow final : public wxPanel {
public:
    struct Policy {
        std::string serverHost;               // "host[:port]" that remote pages may come from
        std::vector<BridgeEventRule> events;  // what pages may ask of the window
        std::vector<std::string> methods;     // ids pages call as window.external.<id>()
    };
    using LoadedHandler = std::function<void(const std::string &url)>;
    using RequestHandler = std::function<void(const BridgeRequest &request)>;

    CWebWindow(wxWindow *parent, Policy policy);
    ~CWebWindow() override;

    // False (and nothing loads) for an address the window may not show.
    bool LoadUrl(const std::string &url);
    // 0 when the function ran; -101 while no page has loaded; -202 when the
    // page has no such function or it failed.
    int CallPageFunction(const std::string &function, const std::vector<PageArg> &args = {});
    // The same call without waiting for the page: no nested event loop runs,
    // so nothing else of the program happens inside it. done (when given)
    // gets the result later on the main thread, -101 at once while no page
    // has loaded. Calls run in the page in the order they were made.
    using CallDone = std::function<void(int nResult)>;
    void CallPageFunctionAsync(const std::string &function, const std::vector<PageArg> &args = {},
                               CallDone done = {});
    // Page calls made without waiting that the page has not answered yet.
    size_t PendingPageCalls() const { return m_pending.size(); }
    // Runs a script of ours in the page; its result as text.
    bool RunPageScript(const std::string &script, std::string *result = nullptr);

    // WebKit answers a script inside a nested event loop, where posted
    // events run: one of them may want this window gone. fn runs now when no
    // script of this window is running and every page call made without
    // waiting has been answered, else as soon as that is so (the last
    // request wins).
    void CallWhenNoScriptRuns(std::function<void()> fn);
    bool IsRunningScript() const { return m_scriptDepth > 0 || !m_pending.empty(); }

    std::string CurrentUrl() const;
    bool IsPageLoaded() const { return m_loaded; }
    void SetOnLoaded(LoadedHandler handler) { m_onLoaded = std::move(handler); }
    void SetOnRequest(RequestHandler handler) { m_onRequest = std::move(handler); }
    wxWebView *View() const { return m_view; }

private:
    void OnNavigating(wxWebViewEvent &event);
    void OnLoaded(wxWebViewEvent &event);
    void OnScriptMessage(wxWebViewEvent &event);
    void OnPageMessage(const std::string &message);
    void OnNewWindow(wxWebViewEvent &event);
    void OnScriptResult(wxWebViewEvent &event);
    void RunAfterScriptsWhenIdle();

    Policy m_policy;
    // Marks the user's own clicks in this window's page messages.
    const std::string m_clickToken;
    wxWebView *m_view = nullptr;
    CWebKitMessageChannel m_channel;
    bool m_loaded = false;
    bool m_bLoadAsked = false;
    void RunOrDefer(std::function<void()> fn);

    int m_scriptDepth = 0;
    std::function<void()> m_afterScripts;
    // Page calls made without waiting, by the number each carries.
    uint64_t m_nNextCallId = 0;
    std::map<uint64_t, CallDone> m_pending;
    // A script that waits runs only once those are answered: the engine
    // would hand it one of their results.
    wxEventLoopBase *m_pDrainLoop = nullptr;
    // Page events that arrived while a script of ours was waiting: handled
    // once it has returned, never inside it.
    std::vector<std::function<void()>> m_deferred;
    LoadedHandler m_onLoaded;
    RequestHandler m_onRequest;
};
