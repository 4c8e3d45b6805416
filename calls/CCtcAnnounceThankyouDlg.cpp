#include "CCtcAnnounceThankyouDlg.h"

#include "CWebWindow.h"
#include "OwnWindowKeys.h"
#include "cid_html_events.h"
#include "ctc_announce.h"
#include "daily_log.h"
#include "web_navigation.h"

#include <wx/sizer.h>
#include <wx/utils.h>

namespace {

// The page asks to be closed, or to be moved by a press on its body.
std::vector<BridgeEventRule> CtcPageEvents()
{
    return {{"btnCloseBtn", false, {}}, {kCidDragEvent, false, {}}};
}

} // namespace

CCtcAnnounceThankyouDlg::CCtcAnnounceThankyouDlg(wxWindow *parent, CDailyLog &log)
    : wxFrame(parent, 113, wxEmptyString, wxDefaultPosition, wxSize(338, 198),
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT),
      m_log(log), m_strCtcAlarmUrl(OwnPageUrl(CtcAnnouncePagePath())), m_autoClose(this, kCtcAutoCloseTimerId)
{
    // Keys do nothing on the page, and nothing of the window reaches the
    // main window.
    StopEventsAtEdge(*this);
    IgnoreEnterAndEscape(*this);
    CWebWindow::Policy policy;
    policy.events = CtcPageEvents();
    m_web = new CWebWindow(this, policy);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_web, 1, wxEXPAND);
    SetSizer(sizer);
    m_web->SetOnLoaded([this](const std::string &url) { OnDocumentComplete(url); });
    m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
    // A page that cannot be loaded has no document to fill: the window
    // closes without being shown.
    m_web->SetOnLoadFailed([this] {
        if (m_bReleased)
            return;
        m_log.WriteF("CCtcAnnounceThankyouDlg::OnDocumentComplete() ERROR. funcShow_CtcInfo nRet=%d", -101);
        CloseAnnouncement();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { CloseAnnouncement(); }, kCtcAutoCloseTimerId);
    Bind(wxEVT_MOTION, [this](wxMouseEvent &) { FollowPointer(); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &) { EndDrag(); });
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
    EndDrag();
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
    if (m_bReleased)
        return;
    if (request.id == kCidDragEvent)
        BeginDrag();
    else if (request.id == "btnCloseBtn")
        CloseAnnouncement();
}

void CCtcAnnounceThankyouDlg::CloseAnnouncement()
{
    EndDrag();
    m_autoClose.Stop();
    Hide();
}

void CCtcAnnounceThankyouDlg::BeginDrag()
{
    const wxMouseState mouse = wxGetMouseState();
    const wxPoint pos = GetPosition();
    if (!IsShown() || !m_drag.Begin({mouse.GetX(), mouse.GetY()}, {pos.x, pos.y}, mouse.LeftIsDown()))
        return;
    m_capture.Capture();
}

void CCtcAnnounceThankyouDlg::FollowPointer()
{
    const wxMouseState mouse = wxGetMouseState();
    if (const std::optional<CidPoint> to = m_drag.Follow({mouse.GetX(), mouse.GetY()}, mouse.LeftIsDown()))
        Move(to->x, to->y);
    else
        EndDrag();
}

void CCtcAnnounceThankyouDlg::EndDrag()
{
    m_drag.End();
    m_capture.Release();
}

void CCtcAnnounceThankyouDlg::Release()
{
    m_bReleased = true;
    EndDrag();
    m_autoClose.Stop();
    Hide();
    m_web->SetOnLoaded(nullptr);
    m_web->SetOnRequest(nullptr);
    m_web->SetOnLoadFailed(nullptr);
    m_web->CallWhenNoScriptRuns([this] { Destroy(); });
}
