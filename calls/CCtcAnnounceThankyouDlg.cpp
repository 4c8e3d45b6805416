#include "CCtcAnnounceThankyouDlg.h"

#include "CWebWindow.h"
#include "ctc_announce.h"
#include "daily_log.h"
#include "web_navigation.h"

#include <wx/sizer.h>

namespace {

// The page asks only to be closed.
std::vector<BridgeEventRule> CtcPageEvents()
{
    return {{"btnCloseBtn", false, {}}};
}

} // namespace

CCtcAnnounceThankyouDlg::CCtcAnnounceThankyouDlg(wxWindow *parent, CDailyLog &log)
    : wxFrame(parent, 113, wxEmptyString, wxDefaultPosition, wxSize(338, 198),
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT),
      m_log(log), m_strCtcAlarmUrl(OwnPageUrl(CtcAnnouncePagePath())), m_autoClose(this, kCtcAutoCloseTimerId)
{
    CWebWindow::Policy policy;
    policy.events = CtcPageEvents();
    m_web = new CWebWindow(this, policy);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_web, 1, wxEXPAND);
    SetSizer(sizer);
    m_web->SetOnLoaded([this](const std::string &url) { OnDocumentComplete(url); });
    m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { CloseAnnouncement(); }, kCtcAutoCloseTimerId);
    // Closing hides: the window serves the next call.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        if (event.CanVeto() && !m_bReleased) {
            event.Veto();
            CloseAnnouncement();
        } else
            event.Skip();
    });
    Centre();
}

CCtcAnnounceThankyouDlg::~CCtcAnnounceThankyouDlg()
{
    m_autoClose.Stop();
}

void CCtcAnnounceThankyouDlg::SetInfo(const CtcAnnouncement &info)
{
    m_info = info;
}

void CCtcAnnounceThankyouDlg::ShowCtcInfo()
{
    Hide();
    m_autoClose.StartOnce(CtcAnnounceLookOf(2)->autoCloseMs);
    m_web->LoadUrl(m_strCtcAlarmUrl);
}

void CCtcAnnounceThankyouDlg::OnDocumentComplete(const std::string &url)
{
    if (m_bReleased)
        return;
    switch (DecideCtcPageLoad(url, m_strCtcAlarmUrl, m_autoClose.IsRunning())) {
    case CtcPageLoadStep::Ignore:
        return;
    case CtcPageLoadStep::Close:
        CloseAnnouncement();
        return;
    case CtcPageLoadStep::Fill:
        break;
    }
    const int nRet = m_web->CallPageFunction(
        "funcShow_CtcInfo", {m_info.strCalleeName, m_info.strCalleePhone, m_info.strMent});
    if (m_bReleased)
        return;
    if (nRet != 0) {
        m_log.WriteF("CCtcAnnounceThankyouDlg::OnDocumentComplete() ERROR. funcShow_CtcInfo nRet=%d", nRet);
        CloseAnnouncement();
        return;
    }
    // The previous showing's map can arrive after the window was hidden for
    // this call; the toolkit then counts the window as shown while it is
    // not, and a plain Show would do nothing. Hidden first, it is put on
    // screen with the page just filled.
    if (IsShown())
        Hide();
    Show();
    Raise();
}

void CCtcAnnounceThankyouDlg::OnPageRequest(const BridgeRequest &request)
{
    if (!m_bReleased && request.id == "btnCloseBtn")
        CloseAnnouncement();
}

void CCtcAnnounceThankyouDlg::CloseAnnouncement()
{
    m_autoClose.Stop();
    Hide();
}

void CCtcAnnounceThankyouDlg::Release()
{
    m_bReleased = true;
    m_autoClose.Stop();
    Hide();
    m_web->SetOnLoaded(nullptr);
    m_web->SetOnRequest(nullptr);
    m_web->CallWhenNoScriptRuns([this] { Destroy(); });
}
