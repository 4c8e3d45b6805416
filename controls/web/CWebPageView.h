// A web window's view in the engine module: a wxWebView that shows our own
// pages (through our scheme) and pages of the configured server host,
// refuses every other address, hands checked page messages to its window
// and calls page functions for it.
#pragma once

#include "IWebEngine.h"
#include "WebKitLoadFailure.h"
#include "WebKitMessageChannel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class wxWebView;
class wxWebViewEvent;

class CWebPageView final : public IWebPageView {
public:
    CWebPageView(wxWindow &parent, WebWindowPolicy policy, Handlers handlers);
    ~CWebPageView() override;
    CWebPageView(const CWebPageView &) = delete;
    CWebPageView &operator=(const CWebPageView &) = delete;

    wxWindow *Window() const override;
    bool LoadUrl(const std::string &url) override;
    int CallPageFunction(const std::string &function, const std::vector<PageArg> &args) override;
    void CallPageFunctionAsync(const std::string &function, const std::vector<PageArg> &args, CallDone done) override;
    size_t PendingPageCalls() const override { return m_pending.size(); }
    bool RunPageScript(const std::string &script, std::string *result) override;
    void CallWhenNoScriptRuns(std::function<void()> fn) override;
    bool IsRunningScript() const override { return m_scriptDepth > 0 || !m_pending.empty(); }
    std::string CurrentUrl() const override;
    std::string CurrentTitle() const override;
    bool IsPageLoaded() const override { return m_loaded; }
    bool IsLoadFailed() const override { return m_bFailed; }

private:
    void OnNavigating(wxWebViewEvent &event);
    void OnLoaded(wxWebViewEvent &event);
    void OnError(wxWebViewEvent &event);
    void OnPageFailed();
    void OnScriptMessage(wxWebViewEvent &event);
    void OnPageMessage(const std::string &message);
    void OnNewWindow(wxWebViewEvent &event);
    void OnScriptResult(wxWebViewEvent &event);
    void RunAfterScriptsWhenIdle();
    void RunOrDefer(std::function<void()> fn);

    WebWindowPolicy m_policy;
    Handlers m_handlers;
    // Marks the user's own clicks in this window's page messages.
    const std::string m_clickToken;
    wxWebView *m_view = nullptr;
    CWebKitMessageChannel m_channel;
    CWebKitLoadFailure m_failure;
    bool m_bFailureHooked = false;
    bool m_loaded = false;
    bool m_bLoadAsked = false;
    // The page asked for last could not be loaded: the view shows an empty
    // page instead, and what the engine reports finished meanwhile is not
    // that page.
    bool m_bFailed = false;

    int m_scriptDepth = 0;
    std::function<void()> m_afterScripts;
    // Page calls made without waiting, by the number each carries.
    uint64_t m_nNextCallId = 0;
    std::map<uint64_t, CallDone> m_pending;
    // A script that waits runs only once those are answered: the engine
    // would hand it one of their results.
    bool m_bDraining = false;
    // Page events that arrived while a script of ours was waiting: handled
    // once it has returned, never inside it.
    std::vector<std::function<void()>> m_deferred;
};
