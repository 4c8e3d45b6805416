/*
 * Runs a caller popup whose content is a web page and whose life is ruled by a manager.
 * ShowCidThankyouInfo(1) picks the page and queues LoadAlarmPage; OnDocumentComplete sends the
 * fill and then the waiting commands, and OnFilled shows the window or asks the manager to close
 * it. Clicks come back through OnPageRequest. m_bPageReady decides whether a page call goes out or
 * waits, and m_bReleased makes late events return early. Release, m_nBusy and DestroyWhenIdle
 * together hold back the deletion until handlers and scripts are done.
 */
#include "CCidThankyouDlg.h"

#include "CCallExtendDlg.h"
#include "CMessageBox.h"
#include "CPostedMessageEvent.h"
#include "CQDBManager.h"
#include "CWebWindow.h"
#include "WindowStacking.h"
#include "app_titles.h"
#include "cid_html_events.h"
#include "daily_log.h"
#include "web_navigation.h"
#include "ScreenPlacement.h"

#include <wx/sizer.h>
#include <wx/utils.h>

CCidThankyouDlg::CCidThankyouDlg(CidHtmlPopupData &data, wxEvtHandler *notify, CQDBManager &db, CDailyLog &log)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(465, 285), wxBORDER_NONE | wxSTAY_ON_TOP),
      m_data(data), m_pNotify(notify), m_db(db), m_log(log), m_callEnd(*this, log),
      m_timerAutoClose(this, TIMER_CID_AUTO_CLOSE), m_timerCountdown(this, TIMER_CALL_END_COUNTDOWN)
{
    SetNeverActivated(*this);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_TIMER, &CCidThankyouDlg::OnTimer, this);
    Bind(wxEVT_MOTION, [this](wxMouseEvent &) { FollowPointer(); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &) { EndDrag(); });
    // Until Release, a close is only passed on as a request: the event is not skipped, so the
    // default handling does not destroy the window while the manager still holds it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
        if (m_bReleased)
            event.Skip();
        else
            PostToManager(UM_CID_WINDOW_CLOSE);
    });
}

void CCidThankyouDlg::LoadAlarmPage()
{
    // Cleared first, so a later init can queue another load. The state is tested again because
    // this runs from CallAfter: the popup may have been released, or its URL emptied, since the
    // load was asked for.
    m_bLoadAsked = false;
    if (m_bReleased || m_bPageReady || m_strCidAlarmUrl.empty())
        return;
    // The web view is made once and kept for later pages. Its callbacks capture this, which is why
    // DestroyWhenIdle takes them off before the window goes.
    if (m_web == nullptr) {
        CWebWindow::Policy policy;
        policy.events = CidHtmlPageEvents();
        m_web = new CWebWindow(this, policy);
        GetSizer()->Add(m_web, 1, wxEXPAND);
        Layout();
        m_web->SetOnLoaded([this](const std::string &url) { OnDocumentComplete(url); });
        m_web->SetOnRequest([this](const BridgeRequest &r) { OnPageRequest(r); });
        // A page that cannot be loaded is never filled: the popup asks to go.
        m_web->SetOnLoadFailed([this] {
            if (!m_bReleased && !m_bPageReady)
                OnFilled(-101);
        });
    }
    if (!m_web->LoadUrl(m_strCidAlarmUrl))
        OnFilled(-1);
}

CCidThankyouDlg::~CCidThankyouDlg()
{
    // Repeats the clean-up of Release for a window that is deleted without it.
    EndDrag();
    m_timerAutoClose.Stop();
    m_timerCountdown.Stop();
}

void CCidThankyouDlg::SetPopupActions(ICidPopupActions *actions)
{
    m_pCommands = actions ? std::make_unique<CCidPopupCommands>(*actions, m_db) : nullptr;
}

void CCidThankyouDlg::Release()
{
    // Set before the rest, so that whatever the following steps set off finds the popup released.
    // While a BusyScope is alive the window is only hidden here, and the last scope to end starts
    // the destruction.
    m_bReleased = true;
    EndDrag();
    m_timerAutoClose.Stop();
    m_timerCountdown.Stop();
    m_afterFill.clear();
    Hide();
    if (m_nBusy == 0)
        DestroyWhenIdle();
}

void CCidThankyouDlg::DestroyWhenIdle()
{
    if (m_web == nullptr) {
        Destroy();
        return;
    }
    // Destroy() on a top-level window deletes it later, from the event loop. The callbacks are
    // removed first so that the web view cannot call into the popup in between.
    m_web->CallWhenNoScriptRuns([this] {
        m_web->SetOnLoaded(nullptr);
        m_web->SetOnRequest(nullptr);
        m_web->SetOnLoadFailed(nullptr);
        Destroy();
    });
}

CCidThankyouDlg::BusyScope::~BusyScope()
{
    // Scopes can nest, and only the outermost one acts. If OnPageClick holds one and the record
    // handler another, the count goes 2, 1, 0, and a popup released meanwhile is destroyed at 0,
    // when no handler still uses it.
    if (--m_dlg.m_nBusy == 0 && m_dlg.m_bReleased)
        m_dlg.DestroyWhenIdle();
}

void CCidThankyouDlg::PostToManager(unsigned message)
{
    if (m_bReleased)
        return;
    // The popup is named by its id, not by a pointer, so the message stays harmless if the window
    // is gone when it is handled.
    PostWindowMessage(m_pNotify, message, static_cast<intptr_t>(m_data.nPopupId), kCidClass);
}

void CCidThankyouDlg::ShowCidThankyouInfo(int bInit)
{
    if (m_bReleased)
        return;
    m_data.nIsInit = bInit;
    // An empty answer from the database leaves the call id as it was, so the recording and
    // call-end commands keep the one that came with the event.
    if (m_data.nCallResult == 200 && m_data.nRecordFlag == 1) {
        std::string callId;
        m_db.CallLog_Get_CallIdForRecord(m_data.llLogNo, callId);
        if (!callId.empty())
            m_data.strCallId = callId;
    }
    // Starts over even when a page is already shown: with m_bPageReady false, OnDocumentComplete
    // accepts the next load, and commands meant for the former page are dropped.
    if (bInit == 1) {
        Hide();
        m_bPageReady = false;
        m_afterFill.clear();
        const std::string path = CidHtmlPagePath(m_data.nPageId);
        m_strCidAlarmUrl = path.empty() ? std::string() : OwnPageUrl(path);
        // A popup without a page of its kind never shows: it asks to go.
        if (m_strCidAlarmUrl.empty()) {
            OnFilled(-1);
        } else if (!m_bLoadAsked) {
            // The web view, and the engine's process behind it, comes once
            // the program is back in its loop: a call's events arrive
            // together, and a ringing popup that the call's next event
            // replaces at once never needs one.
            m_bLoadAsked = true;
            // The URL is read when the load runs, so two inits before the loop comes round give
            // one load, of the later page.
            CallAfter(&CCidThankyouDlg::LoadAlarmPage);
        }
    } else if (m_bPageReady) {
        SendPagePlan(false);
    } else {
        // The page has not loaded yet: its fill will show this event. What
        // the event ends happens now.
        m_afterFill.clear();
        // Only the flag of this plan is used. Its page calls are dropped, because
        // OnDocumentComplete makes a new plan from the data at that time.
        if (PlanCidHtmlPage(m_data, false).closeCallEndWindows) {
            m_timerCountdown.Stop();
            m_callEnd.CloseAll();
        }
    }
    // A visible popup starts its time anew with each event. A hidden one only notes the wish, and
    // OnFilled starts the timer when it shows the window.
    if (m_data.nAutoCloseTime > 0) {
        if (IsShown())
            m_timerAutoClose.StartOnce(m_data.nAutoCloseTime);
        else
            m_bAutoCloseOnShow = true;
    }
    // Must come after the block above: an answered call takes back the timer or the note that the
    // same event may just have set.
    if (m_data.strAlarmType == "call_answer") {
        m_timerAutoClose.Stop();
        m_bAutoCloseOnShow = false;
    }
}

void CCidThankyouDlg::OnDocumentComplete(const std::string &url)
{
    // The URL test ignores the end of a load that belongs to another page, such as one replaced by
    // a newer init. The m_bPageReady test keeps a second report of the same page from filling it
    // twice.
    if (m_bReleased || m_bPageReady || m_strCidAlarmUrl.empty() || url != m_strCidAlarmUrl)
        return;
    m_log.WriteF("CCidThankyouDlg::OnDocumentComplete() Web CID 웹페이지 로딩 완료. m_strCidAlarmUrl=%s",
                 m_strCidAlarmUrl.c_str());
    m_bPageReady = true;
    // A page that has just loaded is filled whole, whatever came before it.
    m_data.nIsInit = 1;
    SendPagePlan(true);
    // The waiting commands go out after the fill, in the order they came. They are swapped out
    // first, so the loop does not walk a list that a callback could change.
    std::vector<PendingCall> after;
    after.swap(m_afterFill);
    for (PendingCall &call : after)
        m_web->CallPageFunctionAsync(call.function, call.args, std::move(call.done));
}

void CCidThankyouDlg::SendPagePlan(bool init)
{
    const CidPagePlan plan = PlanCidHtmlPage(m_data, init);
    if (plan.closeCallEndWindows) {
        m_timerCountdown.Stop();
        m_callEnd.CloseAll();
    }
    for (size_t i = 0; i < plan.calls.size(); ++i) {
        const CidPageCall &call = plan.calls[i];
        // Only the main call of a first fill reports to OnFilled. The result of a refresh is not
        // looked at, so a failed refresh neither hides nor closes a popup on show.
        const bool fill = init && i == plan.mainIndex;
        // A call without a function name is left out. If it was to be the main call, nothing would
        // ever answer for the fill, so it counts as failed with -1.
        if (call.function.empty()) {
            if (fill)
                OnFilled(-1);
            continue;
        }
        m_web->CallPageFunctionAsync(call.function, call.args,
                                     fill ? std::function<void(int)>([this](int nRet) { OnFilled(nRet); })
                                          : std::function<void(int)>());
    }
}

void CCidThankyouDlg::OnFilled(int nRet)
{
    if (m_bReleased)
        return;
    // Zero is the one result that shows the window. The others, such as -1 for a missing page or
    // -101 for a failed load, end in a close request, and the window stays hidden until the
    // manager acts.
    if (nRet == 0) {
        if (!IsShown()) {
            ShowWithoutActivating();
            if (m_bAutoCloseOnShow && m_data.nAutoCloseTime > 0)
                m_timerAutoClose.StartOnce(m_data.nAutoCloseTime);
            m_bAutoCloseOnShow = false;
        }
        RaiseWithoutActivating(*this);
        return;
    }
    m_log.WriteF("CCidThankyouDlg::OnDocumentComplete() ERROR. Web CID 웹페이지를 정상적으로 표시하지 못 함. "
                 "nRet=%d, m_nCidKind=%d, m_strAlarmType=%s",
                 nRet, m_data.nCidKind, m_data.strAlarmType.c_str());
    PostToManager(UM_CID_WINDOW_CLOSE);
}

void CCidThankyouDlg::PageCommand(const std::string &function, const std::vector<PageArg> &args,
                                  std::function<void(int)> done)
{
    // A command to a released popup is dropped and its done is not run. The same holds for waiting
    // commands that an init, a refresh or Release clears, so nothing may depend on done being
    // called.
    if (m_bReleased)
        return;
    if (m_bPageReady)
        m_web->CallPageFunctionAsync(function, args, std::move(done));
    else
        m_afterFill.push_back({function, args, std::move(done)});
}

std::function<void(int)> CCidThankyouDlg::LogFailure(const std::string &function)
{
    // The name is captured by value because the answer comes after the caller has returned.
    return [this, function](int nRet) {
        if (nRet != 0)
            m_log.WriteF("CCidThankyouDlg::%s() nRet=%d", function.c_str(), nRet);
    };
}

void CCidThankyouDlg::ShowAt(CidPoint at, CidSize size)
{
    // The window shows itself once its page is filled.
    const wxPoint kept = OnScreenPosition({at.x, at.y}, {size.width, size.height});
    SetSize(kept.x, kept.y, size.width, size.height);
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
    // Named with its class because this method hides the frame's own GetPosition; without
    // wxFrame:: it would call itself.
    const wxPoint pos = wxFrame::GetPosition();
    return {pos.x, pos.y};
}

void CCidThankyouDlg::SetRecordButton(int nState)
{
    for (const std::string &f : CidRecordButtonFunctions(nState))
        PageCommand(f);
}

void CCidThankyouDlg::StartRecordingGif()
{
    PageCommand("funcStartRecordGif");
}

void CCidThankyouDlg::StopRecordingGif()
{
    PageCommand("funcStopRecordGif");
}

void CCidThankyouDlg::WebCid_Show_CallEndMent(int nExecTime, int nNotiTime)
{
    // The countdown starts at the page's answer, not at this call, which may first have to wait
    // for the fill. A nonzero result other than -101 and -102 is logged and still starts it.
    PageCommand("funcCallEndMentShow", {int64_t{nExecTime}, int64_t{nNotiTime}}, [this](int nRet) {
        if (nRet != 0)
            m_log.WriteF("CCidThankyouDlg::funcCallEndMentShow() nRet=%d", nRet);
        // Five seconds after the notice the extension window offers itself,
        // unless the page was gone.
        if (!m_bReleased && nRet != -101 && nRet != -102)
            m_timerCountdown.StartOnce(5000);
    });
}

void CCidThankyouDlg::WebCid_Set_CallEndTime(int nExecTime, int nNotiTime)
{
    PageCommand("funcCallExtend", {int64_t{nExecTime}, int64_t{nNotiTime}}, LogFailure("funcCallExtend"));
}

void CCidThankyouDlg::WebCid_Disable_CallExtend()
{
    PageCommand("funcCallExtendDisable", {}, LogFailure("funcCallExtendDisable"));
}

void CCidThankyouDlg::WebCid_Hide_CallStatusNormalBtn()
{
    PageCommand("funcCallStatus_NormalBtn_Hide");
}

void CCidThankyouDlg::OnPageRequest(const BridgeRequest &request)
{
    if (m_bReleased)
        return;
    if (request.id == kCidDragEvent)
        BeginDrag();
    else
        OnPageClick(request.id);
}

CidPopupFacts CCidThankyouDlg::Facts() const
{
    CidPopupFacts facts;
    facts.nCidKind = m_data.nCidKind;
    facts.strCallerPhone = m_data.strCallerPhone;
    facts.strCalleePhone = m_data.strCalleePhone;
    facts.llLogNo = m_data.llLogNo;
    facts.strLogTime = m_data.strLogTime;
    facts.strPeerLabel = CidPeerLabel(m_data.strCallerInfo_Name, m_data.PeerPhone());
    facts.nAgType = m_data.nAgType;
    facts.llArNo = m_data.llArNo;
    return facts;
}

int CCidThankyouDlg::PopupBox(const std::string &text, long style)
{
    CMessageBox box(this, text, kProductTitle, style);
    return box.ShowModal();
}

void CCidThankyouDlg::OnPageClick(const std::string &id)
{
    if (m_bReleased)
        return;
    m_log.WriteF("CCidThankyouDlg::OnHtmlClick() '%s' llLogNo=%lld", id.c_str(),
                 static_cast<long long>(m_data.llLogNo));
    if (id == "btnCloseBtn") {
        PostToManager(UM_CID_WINDOW_CLOSE);
        return;
    }
    if (id == "btnCallMemo_leftBtn" || id == "btnCallMemo_rightBtn") {
        PageMemo(id == "btnCallMemo_leftBtn" ? 'L' : 'R');
        return;
    }
    if (id == "btnCallExtend") {
        OpenCallExtend();
        return;
    }
    if (id == "btnCallEnd") {
        OpenCallForceEnd();
        return;
    }
    if (id == "btnRecordStartBtn") {
        OnBnClicked_btnSetRecordStartStop();
        return;
    }
    if (id == "btnCallStatus_normalBtn") {
        OnBnClicked_btnCallStatusNormal();
        return;
    }
    // The ids above come before this test because closing, memo paging and the call-end windows
    // work without commands, and the other two handlers test for themselves. An id that matches
    // nothing below has no effect beyond the log line.
    if (!m_pCommands)
        return;
    // The roads open windows and may ask: the popup waits for them.
    BusyScope busy(*this);
    const CidPopupFacts facts = Facts();
    if (id == "btnAddressBtn") {
        m_pCommands->OpenAddressEntry(facts);
    } else if (id == "btnCallStartBtn") {
        m_log.WriteF("CCidThankyouDlg::OnBnClicked_btnCallStartBtn() CallStart 요청. strPeer=%s",
                     LogMask(facts.PeerPhone()).c_str());
        m_pCommands->CallBack(facts);
    } else if (id == "btnMessageSendBtn") {
        m_pCommands->Compose(facts);
    } else if (id == "btnCallMemoBtn") {
        m_pCommands->WriteMemo(facts);
    } else if (id == "btnCallMemo_listBtn") {
        m_pCommands->CallMemos(facts);
    } else if (id == "btnMessageListBtn") {
        m_pCommands->AllMessages(facts.strCallerPhone);
    } else if (id == "btnMessagePreviewBtn" || id == "imgMmsIconImg") {
        m_pCommands->OpenConversation(facts.llLogNo);
    } else if (id == "btnCallLogRecord") {
        m_pCommands->RecordHistory(facts);
    } else if (id == "btnCallLogAIMemo" || id == "btnCallLogAIMemoRow") {
        // The AI-memo page carries this button twice: in its memo area and,
        // always shown, in its row of buttons.
        m_pCommands->AiMemoHistory(facts);
    } else if (id == "btnAiMemo") {
        m_pCommands->ShowTranscript(facts);
    }
}

void CCidThankyouDlg::PageMemo(char direction)
{
    const std::string peer = m_data.PeerPhone();
    int total = 0;
    m_db.CallMemo_GetCount_ByPeerPhone(0, peer, total);
    CCallMemoTbDataList memos;
    // Pages from the memo now shown, using its strCallMemo_InsTime: 'L' asks for the After side,
    // the other direction for the Before side.
    m_db.CallMemo_GetList_ByOrderRule(peer, m_data.strCallMemo_InsTime,
                                      direction == 'L' ? CallMemoPeerPage::After : CallMemoPeerPage::Before, memos);
    // Only the first entry found is shown. The list owns it, so the pointer is good only until
    // this method returns. With an empty list a null pointer and a count of 0 are passed.
    ApplyCidHtmlMemoPage(m_data, direction, memos.IsEmpty() ? nullptr : memos.m_listData.front().get(), total,
                         memos.GetCount());
    const CidPageCall call = BuildCidRefreshMemoCall(m_data);
    PageCommand(call.function, call.args);
}

void CCidThankyouDlg::OnBnClicked_btnSetRecordStartStop()
{
    if (!m_pCommands)
        return;
    BusyScope busy(*this);
    m_log.WriteF("CCidThankyouDlg::OnBnClicked_btnSetRecordStartStop() m_nRecordStatus=%d", m_data.nRecordStatus);
    const CCidPopupCommands::RecordRun run =
        m_pCommands->RecordStartStop(Facts(), m_data.strCallId, m_data.nRecordStatus, true);
    // The popup may have been released while the command ran. The outcome is then dropped, since
    // m_data must not be touched any more.
    if (!run.bRequested || m_bReleased)
        return;
    const CidRecordOutcome &o = run.outcome;
    // -2 stands for no change: the former status stays and goes into the next RecordStartStop.
    if (o.nRecordStatus != -2)
        m_data.nRecordStatus = o.nRecordStatus;
    if (o.marker == CidRecordMarker::Start)
        StartRecordingGif();
    else if (o.marker == CidRecordMarker::Stop)
        StopRecordingGif();
    // Independent of the marker above: an outcome can switch the recording picture and still keep
    // the button. The button names what it offers next, so Start gives state 0, Stop gives 1 and
    // Hidden gives -1.
    switch (o.button) {
    case CidRecordButton::Start:
        SetRecordButton(0);
        break;
    case CidRecordButton::Stop:
        SetRecordButton(1);
        break;
    case CidRecordButton::Hidden:
        SetRecordButton(-1);
        break;
    case CidRecordButton::Keep:
        break;
    }
    // Comes last because the box blocks until it is answered; by then the page calls for the new
    // state have been sent.
    if (!o.strMessage.empty())
        PopupBox(o.strMessage, wxOK | wxICON_INFORMATION | (o.bTopMost ? wxSTAY_ON_TOP : 0));
}

void CCidThankyouDlg::OnBnClicked_btnCallStatusNormal()
{
    if (!m_pCommands)
        return;
    BusyScope busy(*this);
    // Gathered before the question opens, because the popup may be released while the box waits
    // and m_data is not to be read after that.
    const CidPopupFacts facts = Facts();
    if (PopupBox(CidNormalStateQuestion(facts.strCalleePhone), wxYES_NO | wxICON_QUESTION) != wxID_YES)
        return;
    // The user said yes: the line changes also when the popup went
    // meanwhile; only a popup still there tells its manager.
    if (m_pCommands->SetLineNormal(facts))
        PostToManager(UM_CID_NORMAL_STATE);
}

void CCidThankyouDlg::OpenCallExtend()
{
    // The last argument tells the direction: 1 for an outgoing call, 2 otherwise.
    m_callEnd.OpenExtend(m_data.llLogNo, m_data.strCallId, m_data.IsOutgoing() ? 1 : 2);
}

void CCidThankyouDlg::OpenCallForceEnd()
{
    // The number passed is the one of the user's own side: for an outgoing call the caller's, with
    // direction 1, and for an incoming one the callee's, with direction 2.
    m_callEnd.OpenForceEnd(m_data.llLogNo, m_data.strCallId,
                           m_data.IsOutgoing() ? m_data.strCallerPhone : m_data.strCalleePhone,
                           m_data.IsOutgoing() ? 1 : 2);
}

void CCidThankyouDlg::OnTimer(wxTimerEvent &event)
{
    if (m_bReleased)
        return;
    // Running out of time only asks for the close. The popup stays up until the manager releases
    // it.
    if (event.GetId() == TIMER_CID_AUTO_CLOSE) {
        PostToManager(UM_CID_WINDOW_CLOSE);
    } else if (event.GetId() == TIMER_CALL_END_COUNTDOWN) {
        m_timerCountdown.Stop();
        OpenCallExtend();
        // Extend() is null when no extension window was opened, for instance without a service,
        // and there is then nothing to put the warning on.
        if (CCallExtendDlg *dlg = m_callEnd.Extend())
            dlg->ShowEndWarning();
    }
}

void CCidThankyouDlg::BeginDrag()
{
    // The page reports the press through a message, so the button may be up again by now. The real
    // state is handed to Begin, and the pointer is captured only if the drag did start.
    const wxMouseState mouse = wxGetMouseState();
    const wxPoint pos = wxFrame::GetPosition();
    if (!IsShown() || !m_drag.Begin({mouse.GetX(), mouse.GetY()}, {pos.x, pos.y}, mouse.LeftIsDown()))
        return;
    m_capture.Capture();
}

void CCidThankyouDlg::FollowPointer()
{
    // Reads the pointer in screen coordinates instead of taking those of the event, which are
    // relative to the window and shift as the window moves. When Follow gives no position, the
    // drag is over.
    const wxMouseState mouse = wxGetMouseState();
    if (const std::optional<CidPoint> to = m_drag.Follow({mouse.GetX(), mouse.GetY()}, mouse.LeftIsDown()))
        Move(to->x, to->y);
    else
        EndDrag();
}

void CCidThankyouDlg::EndDrag()
{
    // Also runs when no drag is on, at each release of the left button and from both Release and
    // the destructor, so it has to stay harmless when repeated.
    m_drag.End();
    m_capture.Release();
}
