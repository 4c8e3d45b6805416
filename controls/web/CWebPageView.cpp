#include "CWebPageView.h"

#include "CWebSchemeKeeper.h"
#include "gtk_symbols.h"
#include "web_navigation.h"
#include "web_shim.h"

#include <wx/webview.h>

namespace {

constexpr const char kHandlerName[] = "hv";

// Brackets a script call that waits inside the toolkit's loop.
class CScriptWait {
public:
    explicit CScriptWait(const IWebPageView::Handlers &handlers) : m_handlers(handlers)
    {
        if (m_handlers.onScriptWaitBegins)
            m_handlers.onScriptWaitBegins();
    }
    ~CScriptWait()
    {
        if (m_handlers.onScriptWaitEnds)
            m_handlers.onScriptWaitEnds();
    }
    CScriptWait(const CScriptWait &) = delete;
    CScriptWait &operator=(const CScriptWait &) = delete;

private:
    const IWebPageView::Handlers &m_handlers;
};

} // namespace

CWebPageView::CWebPageView(wxWindow &parent, WebWindowPolicy policy, Handlers handlers)
    : m_policy(std::move(policy)), m_handlers(std::move(handlers)), m_clickToken(NewBridgeClickToken())
{
    EnsureOwnSchemeRegistered();
    m_view = wxWebView::New();
    m_view->Create(&parent, wxID_ANY, "about:blank");
    m_view->EnableContextMenu(false);
    m_view->EnableAccessToDevTools(false);
    // WebKit's own registration returns at once; wx's waits for the new
    // web process in a nested event loop.
    if (!m_channel.Open(*m_view, kHandlerName, [this](const std::string &message) { OnPageMessage(message); }))
        m_view->AddScriptMessageHandler(kHandlerName);
    // Where the engine's failures cannot be taken from it, wx reports them
    // after the engine has shown its own page (OnError).
    m_bFailureHooked = m_failure.Open(*m_view, [this] { OnPageFailed(); });
    m_view->AddUserScript(wxString::FromUTF8(BuildBridgeShim(kHandlerName, m_policy.events, m_policy.methods, m_clickToken)),
                          wxWEBVIEW_INJECT_AT_DOCUMENT_START);

    m_view->Bind(wxEVT_WEBVIEW_NAVIGATING, &CWebPageView::OnNavigating, this);
    m_view->Bind(wxEVT_WEBVIEW_LOADED, &CWebPageView::OnLoaded, this);
    m_view->Bind(wxEVT_WEBVIEW_ERROR, &CWebPageView::OnError, this);
    m_view->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CWebPageView::OnScriptMessage, this);
    m_view->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CWebPageView::OnNewWindow, this);
    m_view->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, &CWebPageView::OnScriptResult, this);
}

CWebPageView::~CWebPageView()
{
    m_channel.Close();
    m_failure.Close();
    // The view outlives this object by a moment (its window destroys it): no
    // event of it may reach this object any more.
    m_view->Unbind(wxEVT_WEBVIEW_NAVIGATING, &CWebPageView::OnNavigating, this);
    m_view->Unbind(wxEVT_WEBVIEW_LOADED, &CWebPageView::OnLoaded, this);
    m_view->Unbind(wxEVT_WEBVIEW_ERROR, &CWebPageView::OnError, this);
    m_view->Unbind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CWebPageView::OnScriptMessage, this);
    m_view->Unbind(wxEVT_WEBVIEW_NEWWINDOW, &CWebPageView::OnNewWindow, this);
    m_view->Unbind(wxEVT_WEBVIEW_SCRIPT_RESULT, &CWebPageView::OnScriptResult, this);
}

wxWindow *CWebPageView::Window() const
{
    return m_view;
}

bool CWebPageView::LoadUrl(const std::string &url)
{
    if (!IsWebNavigationAllowed(url, m_policy.serverHost))
        return false;
    m_loaded = false;
    m_bLoadAsked = true;
    m_bFailed = false;
    m_view->LoadURL(wxString::FromUTF8(url));
    return true;
}

int CWebPageView::CallPageFunction(const std::string &function, const std::vector<PageArg> &args)
{
    if (!m_loaded)
        return -101;
    std::string result;
    if (!RunPageScript(BuildCheckedPageCall(function, args), &result))
        return -202;
    return result == "0" ? 0 : -202;
}

void CWebPageView::CallPageFunctionAsync(const std::string &function, const std::vector<PageArg> &args, CallDone done)
{
    if (!m_loaded) {
        if (done)
            done(-101);
        return;
    }
    const uint64_t id = ++m_nNextCallId;
    m_pending[id] = std::move(done);
    m_view->RunScriptAsync(wxString::FromUTF8(BuildCheckedPageCall(function, args)),
                           reinterpret_cast<void *>(static_cast<uintptr_t>(id)));
}

void CWebPageView::OnScriptResult(wxWebViewEvent &event)
{
    const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(event.GetClientData()));
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    const CallDone done = std::move(it->second);
    m_pending.erase(it);
    const int nResult = !event.IsError() && event.GetString().utf8_string() == "0" ? 0 : -202;
    if (done)
        done(nResult);
    RunAfterScriptsWhenIdle();
}

void CWebPageView::RunAfterScriptsWhenIdle()
{
    if (m_scriptDepth == 0 && m_pending.empty() && m_afterScripts) {
        // Last: what it does may end this window.
        const std::function<void()> after = std::move(m_afterScripts);
        m_afterScripts = nullptr;
        after();
    }
}

bool CWebPageView::RunPageScript(const std::string &script, std::string *result)
{
    // The engine hands a waiting script the first result that comes back:
    // the calls made without waiting are answered first.
    if (!m_pending.empty() && !m_bDraining) {
        // Waited for as the engine waits for a script: through the toolkit's
        // own loop, not a loop of wx. A window's modal loop that an answer
        // ends must still be wx's running loop then, or it would never end.
        using IterateFn = int (*)(void *context, int mayBlock);
        static const auto iterate = gtk_symbols::Lookup<IterateFn>("g_main_context_iteration");
        m_bDraining = true;
        {
            CScriptWait waiting(m_handlers);
            while (!m_pending.empty() && iterate)
                iterate(nullptr, 1);
        }
        m_bDraining = false;
    }
    wxString output;
    ++m_scriptDepth;
    bool ok = false;
    {
        // The engine answers from inside its own loop: a request to end the
        // program that arrives meanwhile waits until the call is back.
        CScriptWait waiting(m_handlers);
        ok = m_view->RunScript(wxString::FromUTF8(script), &output);
    }
    --m_scriptDepth;
    if (result)
        *result = output.utf8_string();
    while (m_scriptDepth == 0 && !m_deferred.empty()) {
        const std::function<void()> next = std::move(m_deferred.front());
        m_deferred.erase(m_deferred.begin());
        next();
    }
    RunAfterScriptsWhenIdle();
    return ok;
}

void CWebPageView::RunOrDefer(std::function<void()> fn)
{
    if (m_scriptDepth > 0)
        m_deferred.push_back(std::move(fn));
    else
        fn();
}

void CWebPageView::CallWhenNoScriptRuns(std::function<void()> fn)
{
    if (m_scriptDepth == 0 && m_pending.empty())
        fn();
    else
        m_afterScripts = std::move(fn);
}

std::string CWebPageView::CurrentUrl() const
{
    return m_view->GetCurrentURL().utf8_string();
}

std::string CWebPageView::CurrentTitle() const
{
    return m_view->GetCurrentTitle().utf8_string();
}

void CWebPageView::OnNavigating(wxWebViewEvent &event)
{
    if (!IsWebNavigationAllowed(event.GetURL().utf8_string(), m_policy.serverHost)) {
        event.Veto();
        return;
    }
    if (event.GetTarget().empty() || event.GetTarget() == "main") {
        m_loaded = false;
        // A page the shown one leads to is asked for anew.
        if (event.GetURL() != "about:blank")
            m_bFailed = false;
    }
}

void CWebPageView::OnLoaded(wxWebViewEvent &event)
{
    const std::string url = event.GetURL().utf8_string();
    // The view's first, empty page can finish loading after a page of ours
    // was asked for: it is not that page.
    if (url == "about:blank" && (m_bLoadAsked || CurrentUrl() != "about:blank"))
        return;
    if (m_bFailed)
        return;
    m_loaded = true;
    RunOrDefer([this, url] {
        if (m_handlers.onLoaded)
            m_handlers.onLoaded(url);
    });
}

void CWebPageView::OnError(wxWebViewEvent &event)
{
    event.Skip();
    // Only the page itself (a picture that fails leaves the page shown), and
    // not a load that another one replaced.
    if (!m_bFailureHooked && (event.GetTarget().empty() || event.GetTarget() == "main") &&
        event.GetInt() != wxWEBVIEW_NAV_ERR_USER_CANCELLED)
        OnPageFailed();
}

void CWebPageView::OnPageFailed()
{
    // A page that cannot be loaded leaves the view empty: neither the page
    // shown before nor a page of the engine's own.
    m_loaded = false;
    m_bFailed = true;
    m_view->LoadURL("about:blank");
    RunOrDefer([this] {
        if (m_handlers.onLoadFailed)
            m_handlers.onLoadFailed();
    });
}

void CWebPageView::OnScriptMessage(wxWebViewEvent &event)
{
    OnPageMessage(event.GetString().utf8_string());
}

void CWebPageView::OnPageMessage(const std::string &message)
{
    // The page that speaks is the one shown now; its address decides what it
    // may ask.
    const WebOrigin origin = ClassifyWebUrl(CurrentUrl(), m_policy.serverHost);
    const auto request = ParseBridgeMessage(message, origin, m_policy.events, m_clickToken);
    if (request)
        RunOrDefer([this, r = *request] {
            if (m_handlers.onRequest)
                m_handlers.onRequest(r);
        });
}

void CWebPageView::OnNewWindow(wxWebViewEvent &)
{
    // Pages never open windows of their own.
}
