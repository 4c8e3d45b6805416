// The main window's timers: one-shot delays by which handlers defer work to
// the main thread, and the one-minute scheduler.
#include "CHalvickDlg.h"

#include "CMainCtcViews.h"

#include "CAddressbookMngDlg.h"
#include "CCallLogViewDlg.h"
#include "MainCallLogPage.h"

#include "AbsenceMentNotice.h"
#include "CLoginDlg.h"
#include "CTellaneService.h"
#include "MainSmsLogPage.h"
#include "MainWindowIds.h"
#include "MessageBoxes.h"
#include "ServiceUiIds.h"
#include "daily_log.h"

namespace {

// A one-shot timer that fires while a long operation runs waits this long
// and tries again.
constexpr int kDeferWhileBusyMs = 100;

} // namespace

// Dispatches by timer id in three stages: the minute tick first, then the busy check, then the
// one-shot work. A one-shot id that arrives during a long operation is armed again under the same
// id, and this repeats every 100 ms until the depth is back at 0; an operation of 350 ms thus
// delays the work by about four rounds.
void CHalvickDlg::OnTimer(wxTimerEvent &event)
{
    const int id = event.GetId();
    // The minute tick is handled ahead of the busy check and of KillTimer(), so it is neither put
    // off nor stopped and goes on counting minutes.
    if (id == TIMER_SCHEDUER_UINT_1MINUTE) {
        OnSchedulerMinute();
        return;
    }
    if (m_nLongOperationDepth > 0) {
        SetTimer(id, kDeferWhileBusyMs);
        return;
    }
    // Stopped before its work starts: a handler that arms the same id again keeps the new timer,
    // and one that opens a message box is not entered a second time by the old one.
    KillTimer(id);

    switch (id) {
    case TIMER_AUTO_RELOGIN:
        // The login window may not exist when the delay ends; then there is nothing to log in
        // again.
        if (m_pLoginDlg)
            m_pLoginDlg->Relogin();
        break;
    case TIMER_LOGIN_EVENT_WAIT:
        m_pService->OnTimer_LoginEventWait();
        break;
    case TIMER_SYNC_ADDRESSBOOK:
        m_pService->Addressbook().Sync().OnTimer_SyncAddressbook();
        break;
    case TIMER_NAVIGATE_ADVERTISEMENT:
        WriteLog("CHalvickDlg::OnTimer() TIMER_NAVIGATE_ADVERTISEMENT.");
        NavigateAdvertisement();
        break;
    case TIMER_NOTICE_NEW_INSTALL:
        ShowUserMsg("프로그램을 새로 설치한 경우 이전에 보낸 문자내역은 표시되지 않습니다.", 285, 54, 10000);
        break;
    case TIMER_NOTICE_ABSENCE_MENT:
        ShowAbsenceMentNotice();
        break;
    case TIMER_PASSWORD_CHANGED:
        OnPasswordChangedRelogin();
        break;
    case TIMER_SYNC_RECORD:
        m_pService->Records().OnTimer_SyncRecord();
        break;
    case TIMER_SHOW_CLIENTNOTI:
        // Posted with 0 as its first argument; UserDataServer_Response_UserMyInfo() posts the same
        // message with 1 when a reply brought notices.
        PostMessage(UM_SHOW_CLIENTNOTI, 0, 0);
        break;
    case TIMER_SYNC_CALLMEMO:
        m_pService->CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
        break;
    case TIMER_CTC_ANNOUNCE_NATIVE:
        m_pCtcViews->OnTimer_AnnounceNative();
        break;
    case TIMER_CTC_ANNOUNCE_DLG:
        m_pCtcViews->OnTimer_AnnounceDlg();
        break;
    case TIMER_SMS_RESERVE_DONE:
        m_pService->SmsSend().OnTimer_ReserveSendDone();
        break;
    case TIMER_USERDATA_SYNCCHECK:
        UserDataServer_SyncCheck();
        break;
    case TIMER_REFRESH_SMSLOG:
        ReloadSmsLogPage(true);
        break;
    case TIMER_RELOAD_ADDRESSBOOK:
        // The restored copy of the address book shows. The restore ended its
        // own progress window; none is left open for the reload.
        if (CAddressbookMngDlg *page = AddressbookPage())
            page->Addressbook_Reload(false);
        break;
    case TIMER_REFRESH_CALLLOG:
        if (CCallLogMngDlg *page = FindCallLogPage())
            page->View().ReloadData(false);
        break;
    case TIMER_RESTORE_CURSOR:
        ShowResizeCursorOverGrip();
        break;
    default:
        break;
    }
}

void CHalvickDlg::OnSchedulerMinute()
{
    // Runs each minute regardless of login, but needs the data file to be open.
    if (m_bDBOpened)
        m_pService->OnWriteFaultMinute();
    // The scheduler does the counting and is told whether a user is logged in; this method merely
    // carries out its answer. In minutes with nothing due it answers None, and nothing is logged.
    switch (m_scheduler.OnMinute(IsLogined())) {
    case SchedulerAction::Backup:
        WriteLog("CHalvickDlg::OnTimer() TIMER_SCHEDUER_UINT_1MINUTE. uScheduerCounter=%u, "
                 "UserDataServer_BackupProcess(FALSE, TRUE) 호출함.",
                 m_scheduler.Counter());
        // The arguments are bForce, bSkipIfEmpty and bShowMessage. The check after a login differs
        // in the second, which it passes as true.
        UserDataServer_BackupProcess(false, false, false);
        break;
    case SchedulerAction::SkipNotLoggedIn:
        WriteLog("CHalvickDlg::OnTimer() TIMER_SCHEDUER_UINT_1MINUTE. uScheduerCounter=%u, 로그인중이지 않음. -> "
                 "사용자데이터 백업 기능 동작시키지 않음.",
                 m_scheduler.Counter());
        break;
    case SchedulerAction::None:
        break;
    }
}

void CHalvickDlg::ShowAbsenceMentNotice()
{
    // The decision, the wording, the window size and the display time all come from one builder
    // fed with the user's lines, so a change to the text can adjust the size in the same place.
    const AbsenceMentNotice notice = BuildAbsenceMentNotice(m_pService->GetUserPhoneList());
    if (notice.bShow)
        ShowUserMsg(notice.strText, notice.nWidth, notice.nHeight, notice.nMilliseconds);
}

void CHalvickDlg::NavigateAdvertisement()
{
    // A height of 0 or less means there is no advertisement area, so no window is made for it.
    if (m_values.tokens.nAdvertisementH <= 0)
        return;
    // Made at the first navigation and reused afterwards. The layout has to run again at that
    // point because the new child takes part of the client area.
    if (m_pAdvertisementDlg == nullptr) {
        m_pAdvertisementDlg = new CAdvertisementDlg(this, NoticeServerAuthority(), AdvertisementHost());
        m_pNoticePanel = m_pAdvertisementDlg;
        const wxSize size = GetClientSize();
        RelayoutChildren(m_deviceArea.IsShown(), size.x, size.y);
    }
    const CUserPhone_Info_DataList &lines = m_pService->GetUserPhoneList();
    // The empty check comes first because front() on an empty list is undefined.
    const std::string strFirstLine = lines.m_listData.empty() ? std::string() : lines.m_listData.front()->strUserPhone;
    const std::string strUrl = AdvertisementAddress(m_values.strAdvertisementUrl, LoginDlg_GetUserID(), strFirstLine);
    // Logs the configured address, not strUrl, which is built with the user ID and a phone number.
    WriteLog("CHalvickDlg::NavigateAdvertisement() strUrl=%s", m_values.strAdvertisementUrl.c_str());
    m_pAdvertisementDlg->Navigate(strUrl);
}

void CHalvickDlg::OnPasswordChangedRelogin()
{
    std::string saved;
    // Replaces the saved password only when there is one; a missing or empty row stays as it is.
    if (m_QDBManager.SysConfig_Get("", "AUTO_LOGIN", "USER_PASSWORD", saved) == DBRET_OK && !saved.empty())
        m_QDBManager.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", "FirstCheck");
    LoginDlg_ClearPassword();
    m_pService->Tellane_Logout(true);
    Logout_ResetUserState();
    // Posted rather than opened here, so the tray icon and the message below do not wait for the
    // login window to close.
    PostMessage(UM_SHOW_LOGIN_DLG, 0, 0);
    TrayIcon_Update();
    ShowMessageBox(MessageBoxParent(), "변경된 비밀번호로 다시 로그인 해 주십시오.", kProductTitle, wxOK | wxICON_INFORMATION);
}
