// The session events (login, notification link, password change) and the
// events that are only logged.
#include "CTellaneService.h"

#include "ServiceUiIds.h"
#include "daily_log.h"

namespace {

// A logout by the service this long after the program's own logout request is
// not the answer to that request, so the program logs in again by itself.
constexpr long long kReloginAfterOwnLogoutSeconds = 60;

} // namespace

// Settles the wait that Tellane_Login started, then takes one of two ways: a logged-in result
// starts the data load, and any other result ends the session and leads back to the login window.
// The switch at the end only decides what the user is told and whether a new login is scheduled.
void CTellaneService::OnEvent_Tellane_Login(int32_t nResult)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_Login() nResult=%d", nResult);
    // Any result stops the wait, not only a success, because a refusal is an answer too.
    if (m_bLoginEventAwaited) {
        m_ui.KillTimer(TIMER_LOGIN_EVENT_WAIT);
        m_bLoginEventAwaited = false;
    }
    // OnTimer_LoginEventWait sets this flag and the next Tellane_Login clears it. Only the late
    // success is dropped; the logout event that answers the cancelled login still runs through the
    // clean-up below.
    if (nResult == kLoginStateLoggedIn && m_bLoginEventGivenUp) {
        // The program gave this login up and logged out; the user is at the
        // login window again.
        WriteLog("CHalvickDlg::OnEvent_Tellane_Login() WARN. 포기한 로그인의 늦은 이벤트. 무시함.");
        return;
    }
    m_nLoginState = nResult;
    // A new login's loading reads everything; a logout leaves nothing owed.
    ForgetSessionGaps();

    if (nResult == kLoginStateLoggedIn) {
        // The request result is used once and reset, so a second logged-in event without a new
        // request finds 0 and loads the data.
        const int nRequestResult = m_nLastLoginResult;
        m_nLastLoginResult = 0;
        // After a 411 the login window loads once the new password is set.
        if (nRequestResult != kLoginResultPasswordChange)
            m_ui.LoadData();
        return;
    }

    m_ui.Progress_End();
    m_ui.Logout_ResetUserSession();
    // The lines belong to the session that just ended; the windows that
    // showed them were closed above.
    m_listUserPhone.RemoveAll();
    ForgetSmsThankList();
    m_ui.PostMessage(UM_SHOW_LOGIN_DLG, 0, 0);
    m_ui.TrayIcon_Update();

    switch (nResult) {
    case kLoginEventLoggedOut: {
        // Measured from the moment Tellane_Logout or MarkLogoutRequest stamped. The cast cuts off
        // fractions: 60.9 seconds count as 60 and still pass as the answer to the program's own
        // logout, and only from 61 on is a new login scheduled.
        const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(Now() - m_stLastLogoutTime).count();
        WriteLog("CHalvickDlg::OnEvent_Tellane_Login() 마지막 로그아웃 요청 후 경과 시간=%lld초, "
                 "m_bAutoReloginPending=%d",
                 seconds, m_bAutoReloginPending ? 1 : 0);
        // The pending flag keeps a repeated logout event from starting the timer and showing the
        // notice again; Tellane_Login clears it.
        if (seconds > kReloginAfterOwnLogoutSeconds && !m_bAutoReloginPending) {
            m_bAutoReloginPending = true;
            m_ui.SetTimer(TIMER_AUTO_RELOGIN, kAutoReloginDelayMs);
            m_ui.ShowUserMsg("자동 재로그인 중 입니다.", 200, 37, 3000);
        }
        break;
    }
    case kLoginEventForced:
        m_ui.MessageBox(StringFormat("로그아웃 되었습니다.\n강제로그아웃 됨.\n\n에러번호(응답코드) = %d", nResult),
                        kProductTitle, IServiceUi::MsgBoxKind::Information);
        break;
    case kLoginEventKeyBlocked:
        m_ui.MessageBox(
            StringFormat("로그아웃 되었습니다.\nCP 강제 로그아웃(인증키 차단)\n\n에러번호(응답코드) = %d", nResult),
            kProductTitle, IServiceUi::MsgBoxKind::Information);
        break;
    // Every other code ends here with its number shown; as with the two cases above, no automatic
    // login follows.
    default:
        m_ui.MessageBox(StringFormat("로그인 상태가 아닙니다.\n\n에러번호(응답코드) = %d", nResult), kProductTitle,
                        IServiceUi::MsgBoxKind::Information);
        break;
    }
}

void CTellaneService::OnEvent_Tellane_Connect(int32_t nResult)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_Connect() nResult=%d, m_nConnectStatus(이전)=%d", nResult, m_nConnectStatus);
    // Must be worked out before m_nConnectStatus is overwritten. Only the step from connected to
    // not connected counts as a loss: a logout has set the status to not in use, so a link that
    // drops afterwards brings no warning.
    const bool bLost = m_nConnectStatus == kConnectConnected && nResult == kConnectNotConnected;
    m_nConnectStatus = nResult;
    m_ui.TrayIcon_Update();
    SetConnectStatusButton();
    if (bLost)
        m_ui.ShowUserMsg("현재 접속이 끊긴 상태입니다.\n\n따라서, 전화나 문자가 오더라도 발신번호창이 뜨지 않습니다.",
                         280, 74, 5000);
    // Decided by the new status alone, not by a change, so either call can come several times in a
    // row. A status of not in use also counts as a lost link here.
    if (nResult == kConnectConnected)
        OnLinkBack();
    else
        m_pAddressbook->OnRedownloadLinkLost();
}

// Reads m_nConnectStatus, so the status has to be stored first. Any value other than not in use or
// connected is shown as disconnected.
void CTellaneService::SetConnectStatusButton()
{
    if (m_nConnectStatus == kConnectNotInUse)
        m_ui.SetConnectStatusButton(IDB_CONNECT_NOT_IN_USE, "전화/문자 수신알림 미사용중");
    else if (m_nConnectStatus == kConnectConnected)
        m_ui.SetConnectStatusButton(IDB_CONNECT_CONNECTED, "전화/문자 수신통지 연결상태 : 연결됨");
    else
        m_ui.SetConnectStatusButton(IDB_CONNECT_DISCONNECTED, "전화/문자 수신통지 연결상태 : 끊어짐");
}

void CTellaneService::OnEvent_Tellane_ChangePasswd(const std::string &)
{
    // The new password never enters the log.
    WriteLog("CHalvickDlg::OnEvent_Tellane_ChangePasswd() sPasswd=xxx");
}

// Leaves a log line and changes no state, as do the CON and fax events below.
void CTellaneService::OnAddinCall(int32_t nSelectType, int16_t nAddinType, int16_t nCount)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_AddinCall() nSelectType=%d, nAddinType=%d, nCount=%d", nSelectType,
             nAddinType, nCount);
}

void CTellaneService::OnCON(const std::string &sCaller, const std::string &sCallee, const std::string &sCallBackID,
                            const std::string &sResult)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_CON() sCaller=%s, sCallee=%s, sCallBackID=%s, sResult=%s", sCaller.c_str(),
             sCallee.c_str(), sCallBackID.c_str(), sResult.c_str());
}

void CTellaneService::OnFaxRecv(int32_t nMsgID, const std::string &sSendFaxNum, const std::string &sRecvFaxNum,
                                const std::string &sRecvTime, int16_t nPageCount)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_FaxRecv() nMsgID=%d, sSendFaxNum=%s, sRecvFaxNum=%s, sRecvTime=%s, "
             "nPageCount=%d",
             nMsgID, sSendFaxNum.c_str(), sRecvFaxNum.c_str(), sRecvTime.c_str(), nPageCount);
}

void CTellaneService::OnFaxSendDetail(int16_t nRetCode, int32_t nJobType, int32_t nJobID, int32_t nSubJobID,
                                      const std::string &sFaxAddr, const std::string &sStartTime,
                                      const std::string &sEndTime, int32_t nDuration, int32_t nPages,
                                      const std::string &sRecvFile)
{
    // The arguments must follow the order of the joined format text: four numbers, three texts,
    // two numbers, one text. A new field has to be added at the same place in both.
    WriteLog("CHalvickDlg::OnEvent_Tellane_FaxSendDetail() nRetCode=%d, nJobType=%d, nJobID=%d, nSubJobID=%d, "
             "sFaxAddr=%s, sStartTime=%s, sEndTime=%s, nDuration=%d, nPages=%d, sRecvFile=%s",
             nRetCode, nJobType, nJobID, nSubJobID, sFaxAddr.c_str(), sStartTime.c_str(), sEndTime.c_str(), nDuration,
             nPages, sRecvFile.c_str());
}

void CTellaneService::OnFaxRecvDetail(int16_t nRetCode, int32_t nMbnNo, int32_t nJobID, int32_t nSubJobID,
                                      const std::string &sSenderAddr, const std::string &sStartTime,
                                      const std::string &sEndTime, int32_t nDuration, int32_t nPages,
                                      const std::string &sRecvFile)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_FaxRecvDetail() nRetCode=%d, nMbnNo=%d, nJobID=%d, nSubJobID=%d, "
             "sSenderAddr=%s, sStartTime=%s, sEndTime=%s, nDuration=%d, nPages=%d, sRecvFile=%s",
             nRetCode, nMbnNo, nJobID, nSubJobID, sSenderAddr.c_str(), sStartTime.c_str(), sEndTime.c_str(), nDuration,
             nPages, sRecvFile.c_str());
}
