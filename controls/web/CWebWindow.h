// A web window's page area: the web engine's view, which shows our own
// pages (through our scheme) and pages of the configured server host,
// refuses every other address, hands checked page messages to its owner and
// calls page functions for it. The engine comes from its module, opened
// when the first web window is made (see IWebEngine.h); where the module
// cannot be opened the area stays empty and every page call fails as it
// does before a page has loaded.
#pragma once

#include "IWebEngine.h"
#include "web_bridge.h"
#include "web_text.h"

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CNestedLoopScope;

class CWebWindow final : public wxPanel {
public:
    using Policy = WebWindowPolicy;
    using LoadedHandler = std::function<void(const std::string &url)>;
    using RequestHandler = std::function<void(const BridgeRequest &request)>;
    using LoadFailedHandler = std::function<void()>;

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
    using CallDone = IWebPageView::CallDone;
    void CallPageFunctionAsync(const std::string &function, const std::vector<PageArg> &args = {},
                               CallDone done = {});
    // Page calls made without waiting that the page has not answered yet.
    size_t PendingPageCalls() const;
    // Runs a script of ours in the page; its result as text.
    bool RunPageScript(const std::string &script, std::string *result = nullptr);

    // The engine answers a script inside a nested event loop, where posted
    // events run: one of them may want this window gone. fn runs now when no
    // script of this window is running and every page call made without
    // waiting has been answered, else as soon as that is so (the last
    // request wins).
    void CallWhenNoScriptRuns(std::function<void()> fn);
    bool IsRunningScript() const;

    std::string CurrentUrl() const;
    // The shown page's own title.
    std::string CurrentTitle() const;
    bool IsPageLoaded() const;
    // The page asked for last could not be loaded: the window stays blank.
    bool IsLoadFailed() const;
    void SetOnLoaded(LoadedHandler handler) { m_onLoaded = std::move(handler); }
    void SetOnRequest(RequestHandler handler) { m_onRequest = std::move(handler); }
    // The page itself (not one of its pictures) could not be loaded.
    void SetOnLoadFailed(LoadFailedHandler handler) { m_onLoadFailed = std::move(handler); }
    // The engine's view inside this window; null without the engine.
    wxWindow *View() const;

private:
    std::unique_ptr<IWebPageView> m_page;
    // The script calls that wait for the page, innermost last.
    std::vector<std::unique_ptr<CNestedLoopScope>> m_waits;
    LoadedHandler m_onLoaded;
    RequestHandler m_onRequest;
    LoadFailedHandler m_onLoadFailed;
};
