// Login, logout, sign-up, line subscription and password change.
#include "CTellaneService.h"

#include "CQDBManager.h"
#include "ServiceUiIds.h"
#include "TellaneResult.h"
#include "daily_log.h"

#include <algorithm>
#include <string_view>

namespace {

// Login results that return to the login window without a message.
constexpr int kSilentResults[] = {403, 404, 405, 408, 409, 410, 413, 419, 420, 423};
// Of those, the results after which the saved password no longer works.
constexpr int kPasswordInvalidResults[] = {413, 419, 420};
constexpr int kLoginResultHeldElsewhere = 301;

struct FailureText {
    int result;
    const char *text;
};
constexpr FailureText kFailureTexts[] = {
    {301, "다른 위치(PC)에서 로그인된 상태임."},
    {401, "미등록 아이디로 로그인함."},
    {402, "비밀번호 오류 횟수 초과(5회 제한)."},
    {407, "접속 IP 오류."},
    {500, "기타(HTTPS/HTTP 요청 실패)"},
    {700, "API 환경 정보 얻지 못함(실행되는 경로)"},
    {1000, "이미 로그인 중임."},
    {1001, "서버 타입 에러."},
    {1502, "협정 만료일이 지났음."},
    {1503, "인증키 유효기간이 지났음."},
    {1504, "인증키 비활성."},
    {1505, "인증키 타입이 틀림."},
    {1506, "개발 서버이나 상용 인증키, 상용 Flag를 사용함."},
    {1507, "상용 서버이나 개발 인증키, 개발 Flag를 사용함."},
    {1600, "네트웍 요청 에러. (인터넷 접속 가능 여부 확인 필요)"},
    {1601, "네트웍 요청 에러."},
    {1701, "Rosk_A.dat / Rosk_D.dat등의 data 파일 초기화 에러. 파일이 존재해야 함(파일이 없거나 비정상인지 확인 필요)"},
    // The stand-in's own code: the control could not reach the service.
    {kTellaneErrLinkDown, "서비스 서버에 연결할 수 없음. (네트워크 연결 또는 서비스 상태 확인 필요)"},
};

// Shown in the login window when an accepted login was never confirmed.
constexpr const char kLoginEventTimeoutNotice[] = "서버 응답이 없어 로그인하지 못했습니다. 다시 로그인해 주십시오.";

template <size_t N> bool OneOf(const int (&values)[N], int value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

std::string LoginFailureMessage(int result)
{
    std::string text = StringFormat("로그인 요청 실패했습니다.\n\n에러번호 = %d\n\n", result);
    for (const FailureText &f : kFailureTexts) {
        if (f.result == result)
            text += f.text;
    }
    return text;
}

// Characters, not bytes: the masking rule speaks of characters.
size_t CharCount(std::string_view text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

int CTellaneService::Tellane_Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                                   const std::string &strUserPassword, int *pnErrDetail)
{
    WriteLog("CHalvickDlg::Tellane_Login() Start.");
    // The key and the password only as lengths: not one character of a
    // secret enters the log. The identifier masked when the mask hides
    // something; otherwise its length too.
    if (CharCount(strUserID) > 2)
        WriteLog("CHalvickDlg::Tellane_Login() nServerType=%d, strAuthKey(len)=%zu, strUserID=%s, "
                 "strUserPassword(len)=%zu",
                 nServerType, strAuthKey.size(), LogMask(strUserID).c_str(), strUserPassword.size());
    else
        WriteLog("CHalvickDlg::Tellane_Login() nServerType=%d, strAuthKey(len)=%zu, strUserID(len)=%zu, "
                 "strUserPassword(len)=%zu",
                 nServerType, strAuthKey.size(), strUserID.size(), strUserPassword.size());

    int nUnused = 0;
    int &nErrDetail = pnErrDetail ? *pnErrDetail : nUnused;
    nErrDetail = 0;
    m_nConnectStatus = kConnectNotInUse;
    m_nLoginState = kLoginStateNone;
    // A re-login still waiting for its timer would log in a second time after
    // this request.
    if (m_bAutoReloginPending)
        m_ui.KillTimer(TIMER_AUTO_RELOGIN);
    m_bAutoReloginPending = false;
    m_bLoginEventGivenUp = false;

    const int32_t nRet = m_tellane.Login(nServerType, strAuthKey, strUserID, strUserPassword);
    m_nLastLoginResult = nRet;
    WriteLog("CHalvickDlg::Tellane_Login() m_ctlTellane.Login() nRet=%d", nRet);
    m_pAddressbook->Sync().ResetSharedSyncCount();

    if (nRet == kTellaneResultOk) {
        Tellane_Login_Accepted();
        // The progress window locks every other window until the Login event
        // ends it; a service that never sends it must not lock them for good.
        m_ui.SetTimer(TIMER_LOGIN_EVENT_WAIT, static_cast<int>(m_env.settings.loginEventWait.count()));
        m_bLoginEventAwaited = true;
        return kLoginRequestAccepted;
    }

    m_ui.Progress_End();
    m_db.SetUserID("");
    nErrDetail = nRet;

    if (OneOf(kSilentResults, nRet)) {
        if (OneOf(kPasswordInvalidResults, nRet))
            ForgetSavedPassword();
        m_ui.PostMessage(UM_SHOW_LOGIN_DLG, 0, 0);
        return kLoginRequestRefused;
    }
    if (nRet == kLoginResultPasswordChange) {
        m_ui.PostMessage(UM_SHOW_LOGIN_DLG, 0, 0);
        return kLoginRequestPasswordChange;
    }
    if (nRet == kLoginResultHeldElsewhere) {
        const std::string question = LoginFailureMessage(nRet) + "\n\n상대방을 강제 로그아웃시키고 로그인하겠습니까?";
        if (m_ui.MessageBox(question, kProductTitle, IServiceUi::MsgBoxKind::QuestionYesNo) ==
            IServiceUi::MsgBoxAnswer::Yes) {
            const int32_t nKick = m_tellane.LoginKickOut();
            WriteLog("CHalvickDlg::Tellane_Login() m_ctlTellane.LoginKickOut() nRet=%d", nKick);
            if (nKick == kTellaneResultOk) {
                nErrDetail = kTellaneResultOk;
                return kLoginRequestKickedOut;
            }
        }
        m_ui.PostMessage(UM_SHOW_LOGIN_DLG, 1, 0);
        return kLoginRequestRefused;
    }
    m_ui.MessageBox(LoginFailureMessage(nRet), kProductTitle, IServiceUi::MsgBoxKind::Information);
    m_ui.PostMessage(UM_SHOW_LOGIN_DLG, 1, 0);
    return kLoginRequestRefused;
}

void CTellaneService::Tellane_Login_Accepted()
{
    m_db.SetUserID(m_ui.LoginDlg_GetUserID());
    m_nAddressbookAuth = m_tellane.GetAddressbookAuth();
    WriteLog("CHalvickDlg::Tellane_Login() 로그인 요청 성공. m_nAddressbookAuth=%d", m_nAddressbookAuth);
    m_ui.Progress_Begin(100, "서버로부터 데이터 불러오는 중 ...", 5);
}

void CTellaneService::OnTimer_LoginEventWait()
{
    // A tick already queued when the event came changes nothing.
    if (!m_bLoginEventAwaited)
        return;
    m_bLoginEventAwaited = false;
    WriteLog("CHalvickDlg::OnTimer_LoginEventWait() WARN. 로그인 요청 후 %lld ms 동안 로그인 이벤트 없음. 로그인 취소.",
             static_cast<long long>(m_env.settings.loginEventWait.count()));
    m_bLoginEventGivenUp = true;
    m_ui.Progress_End();
    m_db.SetUserID("");
    // The control may still hold the accepted login; without a logout the
    // next attempt would answer "already logged in".
    Tellane_Logout(false);
    m_ui.LoginDlg_ShowNotice(kLoginEventTimeoutNotice);
    m_ui.PostMessage(UM_SHOW_LOGIN_DLG, 1, 0);
}

void CTellaneService::ForgetSavedPassword()
{
    // "FirstCheck" marks "no password saved" while automatic login stays on.
    std::string saved;
    if (m_db.SysConfig_Get("", "AUTO_LOGIN", "USER_PASSWORD", saved) == DBRET_OK && !saved.empty())
        m_db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", "FirstCheck");
    m_ui.LoginDlg_ClearPassword();
    WriteLog("CHalvickDlg::Tellane_Login() 비밀번호가 변경되어 기존비밀번호는 Clear 시킴.");
}

void CTellaneService::MarkLogoutRequest()
{
    m_stLastLogoutTime = Now();
    m_nConnectStatus = kConnectNotInUse;
}

void CTellaneService::Tellane_Logout(bool bCloseAddressEntryWindows)
{
    WriteLog("CHalvickDlg::Tellane_Logout() bCloseAddressEntryWindows=%d", bCloseAddressEntryWindows ? 1 : 0);
    if (bCloseAddressEntryWindows)
        m_ui.Addressbook_CloseEntryWindows();
    // The time first: the service answers the logout with a Login event 300,
    // which must see that the program asked for it.
    m_stLastLogoutTime = Now();
    m_tellane.Logout();
    m_nConnectStatus = kConnectNotInUse;
    ForgetSmsThankList();
}

int32_t CTellaneService::Tellane_LineJoin(const std::string &strAuthKey)
{
    const int32_t nRet = m_tellane.LineJoin(strAuthKey);
    WriteLog("CHalvickDlg::Tellane_LineJoin() nRet=%d, strAuthKey(len)=%zu", nRet, strAuthKey.size());
    return nRet;
}

void CTellaneService::Tellane_UserJoinEx(int32_t nType)
{
    m_tellane.UserJoinEx(nType);
    WriteLog("CHalvickDlg::Tellane_UserJoinEx() m_ctlTellane.UserJoinEx(%d)", nType);
}

int32_t CTellaneService::Tellane_ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd)
{
    return m_tellane.ChangePasswdRequest(strOldPasswd, strNewPasswd);
}

int32_t CTellaneService::Tellane_ChangePasswdLater()
{
    return m_tellane.ChangePasswdLater();
}
