/*
 * Shows a web page in a panel and passes what the page asks for to callbacks supplied by the
 * owner. A request is first turned into an action, then logged, then handed on if its callback is
 * set; the close actions are handled here. A refused address and a failed load meet in one
 * handler, which may put the blank page back.
 */
#include "CAdvertisementDlg.h"

#include "CWebWindow.h"
#include "web_navigation.h"

#include <wx/sizer.h>

#include <ctime>

namespace {

// One clock for the whole process, as the fallback is counted per process.
AdvertisementFallbackClock &FallbackClock()
{
    static AdvertisementFallbackClock clock;
    return clock;
}

} // namespace

CAdvertisementDlg::CAdvertisementDlg(wxWindow *parent, const std::string &authority, Host host)
    : wxPanel(parent, wxID_ANY), m_host(std::move(host))
{
    SetBackgroundColour(*wxWHITE);
    CWebWindow::Policy policy;
    policy.serverHost = authority;
    policy.events = AdvertisementEvents();
    // A wx child of this panel, which destroys it, so m_web needs no delete.
    m_web = new CWebWindow(this, policy);
    m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
    // Deferred to the event loop, so that the fallback does not start a new load from inside the
    // web window's own failure callback.
    m_web->SetOnLoadFailed([this] { CallAfter([this] { OnLoadFailed(); }); });
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_web, 1, wxEXPAND);
    SetSizer(sizer);
    m_web->LoadUrl(OwnPageUrl("blank.html"));
}

void CAdvertisementDlg::Log(const std::string &line)
{
    if (m_host.log)
        m_host.log(line);
}

void CAdvertisementDlg::Navigate(const std::string &url)
{
    if (!m_web->LoadUrl(url)) {
        Log("CAdvertisementDlg::Navigate() 허용되지 않은 주소");
        OnLoadFailed();
    }
}

void CAdvertisementDlg::OnLoadFailed()
{
    // On false the view stays as it is. A blank page that fails to load comes back here too, so
    // this check also decides whether it is tried again.
    if (!FallbackClock().ShouldFallBack(static_cast<int64_t>(std::time(nullptr))))
        return;
    m_web->LoadUrl(OwnPageUrl("blank.html"));
}

void CAdvertisementDlg::OnPageRequest(const BridgeRequest &request)
{
    using K = AdvertisementAction::Kind;
    const AdvertisementAction action = AdvertisementActionOf(request);
    switch (action.kind) {
    case K::DialServiceCenter:
        Log("CAdvertisementDlg::Call_Service_Center() strPhoneNumber=" + action.number);
        if (m_host.dialServiceCenter)
            m_host.dialServiceCenter(action.number);
        break;
    case K::LineJoin:
        Log("CAdvertisementDlg::OnButton_Recording_Join()");
        if (m_host.lineJoin)
            m_host.lineJoin();
        break;
    case K::Help:
        Log("CAdvertisementDlg::OnButton_Show_Help() menu1=" + action.menu1 + ", menu2=" + action.menu2 +
            ", menu3=" + action.menu3);
        if (m_host.help)
            m_host.help(action.menu1, action.menu2, action.menu3);
        break;
    case K::Options:
        Log("CAdvertisementDlg::OnButton_UserDataBackp_Opt() nTab=" + std::to_string(action.nTab));
        if (m_host.options)
            m_host.options(action.nTab);
        break;
    case K::CloseOk:
    case K::CloseCancel:
        Log(action.kind == K::CloseOk ? "CAdvertisementDlg::OnButtonOK()" : "CAdvertisementDlg::OnButtonCancel()");
        // Only hidden: the page stays loaded, and the host is not told.
        Hide();
        break;
    case K::None:
        break;
    }
}
