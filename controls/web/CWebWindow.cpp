/*
 * Hosts the engine's page view in a panel and passes calls on to it. The constructor makes m_page,
 * or leaves it null when there is no engine, and the methods test that pointer to choose between
 * forwarding and a fixed fallback. Events come back through lambdas that look up the owner's
 * handlers when they fire, so those can be set after construction.
 */
#include "CWebWindow.h"

#include "ModalWindows.h"
#include "web_engine_loader.h"

#include <wx/sizer.h>

CWebWindow::CWebWindow(wxWindow *parent, Policy policy) : wxPanel(parent, wxID_ANY)
{
    IWebEngine *engine = WebEngine();
    if (engine == nullptr)
        return;
    IWebPageView::Handlers handlers;
    handlers.onLoaded = [this](const std::string &url) {
        if (m_onLoaded)
            m_onLoaded(url);
    };
    handlers.onRequest = [this](const BridgeRequest &request) {
        if (m_onRequest)
            m_onRequest(request);
    };
    handlers.onLoadFailed = [this] {
        if (m_onLoadFailed)
            m_onLoadFailed();
    };
    // Waits can nest, so the scopes form a stack: after two begins, the first end releases the
    // inner one.
    handlers.onScriptWaitBegins = [this] { m_waits.push_back(std::make_unique<CNestedLoopScope>()); };
    handlers.onScriptWaitEnds = [this] {
        if (!m_waits.empty())
            m_waits.pop_back();
    };
    m_page = engine->NewPageView(*this, policy, std::move(handlers));
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_page->Window(), 1, wxEXPAND);
    SetSizer(sizer);
}

CWebWindow::~CWebWindow()
{
    // Cleared first so that nothing the view reports while it goes reaches the owner. The view is
    // reset by hand because m_waits, declared after m_page, would otherwise be destroyed before
    // it, and the wait handlers use m_waits.
    m_onLoaded = nullptr;
    m_onRequest = nullptr;
    m_onLoadFailed = nullptr;
    m_page.reset();
}

bool CWebWindow::LoadUrl(const std::string &url)
{
    return m_page && m_page->LoadUrl(url);
}

int CWebWindow::CallPageFunction(const std::string &function, const std::vector<PageArg> &args)
{
    return m_page ? m_page->CallPageFunction(function, args) : -101;
}

void CWebWindow::CallPageFunctionAsync(const std::string &function, const std::vector<PageArg> &args, CallDone done)
{
    if (m_page)
        m_page->CallPageFunctionAsync(function, args, std::move(done));
    else if (done)
        done(-101);
}

size_t CWebWindow::PendingPageCalls() const
{
    return m_page ? m_page->PendingPageCalls() : 0;
}

bool CWebWindow::RunPageScript(const std::string &script, std::string *result)
{
    if (m_page)
        return m_page->RunPageScript(script, result);
    // Text left from an earlier call must not pass for a result.
    if (result)
        result->clear();
    return false;
}

void CWebWindow::CallWhenNoScriptRuns(std::function<void()> fn)
{
    // Without a view fn runs before this returns, so it must not be empty.
    if (m_page)
        m_page->CallWhenNoScriptRuns(std::move(fn));
    else
        fn();
}

bool CWebWindow::IsRunningScript() const
{
    return m_page && m_page->IsRunningScript();
}

std::string CWebWindow::CurrentUrl() const
{
    return m_page ? m_page->CurrentUrl() : std::string();
}

std::string CWebWindow::CurrentTitle() const
{
    return m_page ? m_page->CurrentTitle() : std::string();
}

bool CWebWindow::IsPageLoaded() const
{
    return m_page && m_page->IsPageLoaded();
}

bool CWebWindow::IsLoadFailed() const
{
    return m_page && m_page->IsLoadFailed();
}

wxWindow *CWebWindow::View() const
{
    return m_page ? m_page->Window() : nullptr;
}
