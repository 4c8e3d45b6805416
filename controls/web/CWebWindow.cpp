#include "CWebWindow.h"

#include "CWebSchemeKeeper.h"
#include "ModalWindows.h"
#include "web_navigation.h"
#include "web_shim.h"

#include <wx/sizer.h>
#include <wx/webview.h>

namespace {

constexpr const char kHandlerName[] = "hv";

} // namespace

CWebWindow::CWebWindow(wxWindow *parent, Policy policy)
    : wxPanel(parent, wxID_ANY), m_policy(std::move(policy)), m_clickToken(NewBridgeClickToken())
{
    EnsureOwnSchemeRegistered();
    m_view = wxWebView::New();
    m_view->Create(this, wxID_ANY, "about:blank");
    m_view->EnableContextMenu(false);
    m_view->EnableAccessToDevTools(false);
    m_view->AddScriptMessageHandler(kHandlerName);
    m_view->AddUserScript(wxString::FromUTF8(BuildBridgeShim(kHandlerName, m_policy.events, m_policy.methods, m_clickToken)),
                          wxWEBVIEW_INJECT_AT_DOCUMENT_START);

    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);

    m_view->Bind(wxEVT_WEBVIEW_NAVIGATING, &CWebWindow::OnNavigating, this);
    m_view->Bind(wxEVT_WEBVIEW_LOADED, &CWebWindow::OnLoaded, this);
    m_view->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CWebWindow::OnScriptMessage, this);
    m_view->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CWebWindow::OnNewWindow, this);
}

CWebWindow::~CWebWindow()
{
    m_onLoaded = nullptr;
    m_onRequest = nullptr;
}

bool CWebWindow::LoadUrl(const std::string &url)
{
    if (!IsWebNavigationAllowed(url, m_policy.serverHost))
        return false;
    m_loaded = false;
    m_view->LoadURL(wxString::FromUTF8(url));
    return true;
}

int CWebWindow::CallPageFunction(const std::string &function, const std::vector<PageArg> &args)
{
    if (!m_loaded)
        return -101;
    std::string result;
    if (!RunPageScript(BuildCheckedPageCall(function, args), &result))
        return -202;
    return result == "0" ? 0 : -202;
}

bool CWebWindow::RunPageScript(const std::string &script, std::string *result)
{
    wxString output;
    ++m_scriptDepth;
    bool ok = false;
    {
        // The engine answers from inside its own loop: a request to end the
        // program that arrives meanwhile waits until the call is back.
        CNestedLoopScope waiting;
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
    if (m_scriptDepth == 0 && m_afterScripts) {
        // Last: what it does may end this window.
        const std::function<void()> after = std::move(m_afterScripts);
        m_afterScripts = nullptr;
        after();
    }
    return ok;
}

void CWebWindow::RunOrDefer(std::function<void()> fn)
{
    if (m_scriptDepth > 0)
        m_deferred.push_back(std::move(fn));
    else
        fn();
}

void CWebWindow::CallWhenNoScriptRuns(std::function<void()> fn)
{
    if (m_scriptDepth == 0)
        fn();
    else
        m_afterScripts = std::move(fn);
}

std::string CWebWindow::CurrentUrl() const
{
    return m_view->GetCurrentURL().utf8_string();
}

void CWebWindow::OnNavigating(wxWebViewEvent &event)
{
    if (!IsWebNavigationAllowed(event.GetURL().utf8_string(), m_policy.serverHost)) {
        event.Veto();
        return;
    }
    if (event.GetTarget().empty() || event.GetTarget() == "main")
        m_loaded = false;
}

void CWebWindow::OnLoaded(wxWebViewEvent &event)
{
    const std::string url = event.GetURL().utf8_string();
    if (url == "about:blank" && CurrentUrl() != "about:blank")
        return;
    m_loaded = true;
    RunOrDefer([this, url] {
        if (m_onLoaded)
            m_onLoaded(url);
    });
}

void CWebWindow::OnScriptMessage(wxWebViewEvent &event)
{
    // The page that speaks is the one shown now; its address decides what it
    // may ask.
    const WebOrigin origin = ClassifyWebUrl(CurrentUrl(), m_policy.serverHost);
    const auto request = ParseBridgeMessage(event.GetString().utf8_string(), origin, m_policy.events, m_clickToken);
    if (request)
        RunOrDefer([this, r = *request] {
            if (m_onRequest)
                m_onRequest(r);
        });
}

void CWebWindow::OnNewWindow(wxWebViewEvent &)
{
    // Pages never open windows of their own.
}
