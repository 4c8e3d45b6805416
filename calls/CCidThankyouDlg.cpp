#include "CCidThankyouDlg.h"

#include "CPostedMessageEvent.h"
#include "CWebWindow.h"
#include "WindowStacking.h"
#include "cid_html_events.h"
#include "daily_log.h"
#include "web_navigation.h"

#include <wx/sizer.h>
#include <wx/utils.h>

CCidThankyouDlg::CCidThankyouDlg(CidHtmlPopupData &data, wxEvtHandler *notify, CDailyLog &log,
                                 AiScriptOpener openAiScript)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(465, 285), wxBORDER_NONE | wxSTAY_ON_TOP),
      m_data(data), m_pNotify(notify), m_log(log), m_openAiScript(std::move(openAiScript)),
      m_timerAutoClose(this, TIMER_CID_AUTO_CLOSE), m_timerCountdown(this, TIMER_CALL_END_COUNTDOWN)
{
    SetNeverActivated(*this);
    CWebWindow::Policy policy;
    policy.events = CidHtmlPageEvents();
    m_web = new CWebWindow(this, policy);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_web, 1, wxEXPAND);
    SetSizer(sizer);
    m_web->SetOnLoaded([this](const std::string &url) { OnDocumentComplete(url); });
    m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
    Bind(wxEVT_TIMER, &CCidThankyouDlg::OnTimer, this);
    Bind(wxEVT_MOTION, [this](wxMouseEvent &) { FollowPointer(); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &) { EndDrag(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        if (m_bReleased)
            event.Skip();
        else
            PostToManager(UM_CID_WINDOW_CLOSE);
    });
    m_web->LoadUrl(OwnPageUrl(CidHtmlPagePath(104)));
}

CCidThankyouDlg::~CCidThankyouDlg()
{
    EndDrag();
    m_timerAutoClose.Stop();
    m_timerCountdown.Stop();
}

void CCidThankyouDlg::Release()
{
    m_bReleased = true;
    EndDrag();
    m_timerAutoClose.Stop();
    m_timerCountdown.Stop();
    Hide();
    m_web->SetOnLoaded(nullptr);
    m_web->SetOnRequest(nullptr);
    m_web->CallWhenNoScriptRuns([this] { Destroy(); });
}

void CCidThankyouDlg::PostToManager(unsigned message)
{
    if (m_bReleased)
        return;
    PostWindowMessage(m_pNotify, message, static_cast<intptr_t>(m_data.nPopupId), kCidClass);
}

void CCidThankyouDlg::ShowCidThankyouInfo(int bInit)
{
    m_data.nIsInit = bInit;
    if (bInit == 1) {
        Hide();
        m_strCidAlarmUrl = OwnPageUrl(CidHtmlPagePath(m_data.nPageId));
        m_web->LoadUrl(m_strCidAlarmUrl);
    } else {
        RunPagePlan(false);
    }
    if (m_data.nAutoCloseTime > 0) {
        m_timerAutoClose.StartOnce(m_data.nAutoCloseTime);
    }
    if (m_data.strAlarmType == "call_answer")
        m_timerAutoClose.Stop();
}

void CCidThankyouDlg::OnDocumentComplete(const std::string &url)
{
    if (m_strCidAlarmUrl.empty() || url != m_strCidAlarmUrl)
        return;
    m_log.WriteF("CCidThankyouDlg::OnDocumentComplete() Web CID 웹페이지 로딩 완료. m_strCidAlarmUrl=%s",
                 m_strCidAlarmUrl.c_str());
    const int nRet = RunPagePlan(true);
    if (m_bReleased)
        return;
    if (nRet == 0) {
        if (!IsShown())
            ShowWithoutActivating();
        RaiseWithoutActivating(*this);
        return;
    }
    m_log.WriteF("CCidThankyouDlg::OnDocumentComplete() ERROR. Web CID 웹페이지를 정상적으로 표시하지 못 함. "
                 "nRet=%d, m_nCidKind=%d, m_strAlarmType=%s",
                 nRet, m_data.nCidKind, m_data.strAlarmType.c_str());
    PostToManager(UM_CID_WINDOW_CLOSE);
}

int CCidThankyouDlg::RunPagePlan(bool init)
{
    const CidPagePlan plan = PlanCidHtmlPage(m_data, init);
    if (plan.closeCallEndWindows)
        m_timerCountdown.Stop();
    int nRet = -1;
    for (size_t i = 0; i < plan.calls.size(); ++i) {
        const CidPageCall &call = plan.calls[i];
        const int r = call.function.empty() ? -1 : m_web->CallPageFunction(call.function, call.args);
        if (m_bReleased)
            return -1;
        if (i == plan.mainIndex)
            nRet = r;
    }
    return nRet;
}

int CCidThankyouDlg::CallLogged(const std::string &function, const std::vector<PageArg> &args)
{
    const int nRet = m_web->CallPageFunction(function, args);
    if (nRet != 0)
        m_log.WriteF("CCidThankyouDlg::%s() nRet=%d", function.c_str(), nRet);
    return nRet;
}

void CCidThankyouDlg::ShowAt(CidPoint at, CidSize size)
{
    // The window shows itself once its page is filled.
    SetSize(at.x, at.y, size.width, size.height);
    if (IsShown())
        Raise();
}

void CCidThankyouDlg::BringToTop()
{
    if (IsShown())
        RaiseWithoutActivating(*this);
}

CidPoint CCidThankyouDlg::GetPosition() const
{
    const wxPoint pos = wxFrame::GetPosition();
    return {pos.x, pos.y};
}

void CCidThankyouDlg::SetRecordButton(int nState)
{
    for (const std::string &f : CidRecordButtonFunctions(nState))
        m_web->CallPageFunction(f);
}

void CCidThankyouDlg::StartRecordingGif()
{
    m_web->CallPageFunction("funcStartRecordGif");
}

void CCidThankyouDlg::StopRecordingGif()
{
    m_web->CallPageFunction("funcStopRecordGif");
}

void CCidThankyouDlg::WebCid_Show_CallEndMent(int nExecTime, int nNotiTime)
{
    const int nRet = CallLogged("funcCallEndMentShow", {int64_t{nExecTime}, int64_t{nNotiTime}});
    if (nRet != -101 && nRet != -102)
        m_timerCountdown.StartOnce(5000);
}

void CCidThankyouDlg::WebCid_Set_CallEndTime(int nExecTime, int nNotiTime)
{
    CallLogged("funcCallExtend", {int64_t{nExecTime}, int64_t{nNotiTime}});
}

void CCidThankyouDlg::WebCid_Disable_CallExtend()
{
    CallLogged("funcCallExtendDisable", {});
}

void CCidThankyouDlg::WebCid_Hide_CallStatusNormalBtn()
{
    m_web->CallPageFunction("funcCallStatus_NormalBtn_Hide");
}

void CCidThankyouDlg::OnPageRequest(const BridgeRequest &request)
{
    if (m_bReleased)
        return;
    const std::string &id = request.id;
    if (id == kCidDragEvent) {
        BeginDrag();
    } else if (id == "btnCloseBtn") {
        PostToManager(UM_CID_WINDOW_CLOSE);
    } else if (id == "btnCallStartBtn") {
        m_log.WriteF("CCidThankyouDlg::OnBnClicked_btnCallStartBtn() CallStart 요청. strPeer=%s",
                     LogMask(m_data.PeerPhone()).c_str());
        if (m_requestCall)
            m_requestCall(m_data.PeerPhone());
    } else if (id == "btnAiMemo") {
        if (m_openAiScript)
            m_openAiScript(m_data.llLogNo, 0, 1);
    } else {
        m_log.WriteF("CCidThankyouDlg::OnHtmlClick() '%s': 이 창은 아직 없음. llLogNo=%lld", id.c_str(),
                     static_cast<long long>(m_data.llLogNo));
    }
}

void CCidThankyouDlg::OnTimer(wxTimerEvent &event)
{
    if (m_bReleased)
        return;
    if (event.GetId() == TIMER_CID_AUTO_CLOSE) {
        PostToManager(UM_CID_WINDOW_CLOSE);
    } else if (event.GetId() == TIMER_CALL_END_COUNTDOWN) {
        m_log.WriteF("CCidThankyouDlg::OnTimer() 통화연장 창은 아직 없음. llLogNo=%lld",
                     static_cast<long long>(m_data.llLogNo));
    }
}

void CCidThankyouDlg::BeginDrag()
{
    const wxMouseState mouse = wxGetMouseState();
    const wxPoint pos = wxFrame::GetPosition();
    if (!IsShown() || !m_drag.Begin({mouse.GetX(), mouse.GetY()}, {pos.x, pos.y}, mouse.LeftIsDown()))
        return;
    m_capture.Capture();
}

void CCidThankyouDlg::FollowPointer()
{
    const wxMouseState mouse = wxGetMouseState();
    if (const std::optional<CidPoint> to = m_drag.Follow({mouse.GetX(), mouse.GetY()}, mouse.LeftIsDown()))
        Move(to->x, to->y);
    else
        EndDrag();
}

void CCidThankyouDlg::EndDrag()
{
    m_drag.End();
    m_capture.Release();
}
