// The login request and its results, logout, the requests that only forward,
// and the service-key setting.
#include "service_test_util.h"

#include "Registry.h"
#include "ServiceSettings.h"
#include "ServiceUiIds.h"

#include <optional>

namespace {

using Box = IServiceUi::MsgBoxKind;
using Answer = IServiceUi::MsgBoxAnswer;

// One copy of the built-in key serves both as the key that Login() sends and as the value the
// settings test expects when the registry holds no key or a malformed one. The log test relies on
// it being 40 characters long.
const std::string kKey(kDefaultServiceKey);

// Adds a scripted login and a reset to ServiceTest. m_fake plays the control's replies and records
// the calls made to it, m_ui records what the service asks of the windows, and m_svc is the
// service under test. A test scripts a result, calls Login() and, where the service goes on to
// wait for an event, delivers that with FireAndPump.
class LoginTest : public ServiceTest {
protected:
    // Scripts one reply that has the same number as return value and as last result, then sends
    // the request. The return value is the service's own code, while detail brings back the
    // control's number on a refusal: a scripted 411 returns -103 with detail 411, but an accepted
    // 200 leaves detail at 0.
    int Login(int result, int *detail, const std::string &user = "demo01", const std::string &password = "demo1234!")
    {
        m_fake.Script(tellane_method::Login, TellaneValue::Number(result), result);
        return m_svc->Tellane_Login(kServerTypeService, kKey, user, password, detail);
    }
    // Separates the rows of a table test. Without it the counts of boxes, posted messages and
    // calls would add up from row to row, and checks such as "exactly one posted message" would
    // fail from the second row on. m_ui is assigned over in place, so its address stays the same.
    void Fresh()
    {
        m_ui = FakeServiceUi();
        m_fake.ClearCalls();
        Restart();
    }
};

// Covers the refusals that end without a question. They fall into two groups: the codes without a
// box reopen the login window with wParam 0, the ones with a message box reopen it with wParam 1.
// Three of the silent codes, 413, 419 and 420, also clear the password.
TEST_F(LoginTest, EachResultGivesItsCodeMessageAndLoginWindow)
{
    // A message is this head, then the number, a blank line and the text for that number. Result
    // 999 has no text of its own, so its message ends right after the blank line.
    const std::string head = "로그인 요청 실패했습니다.\n\n에러번호 = ";
    struct Case {
        int result;
        int ret;
        std::optional<std::string> box; // information box, when one is shown
        std::optional<int> showLogin;   // wParam of UM_SHOW_LOGIN_DLG, when posted
        bool passwordCleared;
    };
    // The return codes are written as plain numbers, so changing a constant fails here: -101 is
    // what a later test calls kLoginRequestRefused (413), and -103 is kLoginRequestPasswordChange
    // (411).
    const Case cases[] = {
        {403, -101, std::nullopt, 0, false},
        {404, -101, std::nullopt, 0, false},
        {405, -101, std::nullopt, 0, false},
        {408, -101, std::nullopt, 0, false},
        {409, -101, std::nullopt, 0, false},
        {410, -101, std::nullopt, 0, false},
        {413, -101, std::nullopt, 0, true},
        {419, -101, std::nullopt, 0, true},
        {420, -101, std::nullopt, 0, true},
        {423, -101, std::nullopt, 0, false},
        {411, -103, std::nullopt, 0, false},
        {401, -101, head + "401\n\n미등록 아이디로 로그인함.", 1, false},
        {402, -101, head + "402\n\n비밀번호 오류 횟수 초과(5회 제한).", 1, false},
        {407, -101, head + "407\n\n접속 IP 오류.", 1, false},
        {500, -101, head + "500\n\n기타(HTTPS/HTTP 요청 실패)", 1, false},
        {700, -101, head + "700\n\nAPI 환경 정보 얻지 못함(실행되는 경로)", 1, false},
        {1000, -101, head + "1000\n\n이미 로그인 중임.", 1, false},
        {1001, -101, head + "1001\n\n서버 타입 에러.", 1, false},
        {1502, -101, head + "1502\n\n협정 만료일이 지났음.", 1, false},
        {1503, -101, head + "1503\n\n인증키 유효기간이 지났음.", 1, false},
        {1504, -101, head + "1504\n\n인증키 비활성.", 1, false},
        {1505, -101, head + "1505\n\n인증키 타입이 틀림.", 1, false},
        {1506, -101, head + "1506\n\n개발 서버이나 상용 인증키, 상용 Flag를 사용함.", 1, false},
        {1507, -101, head + "1507\n\n상용 서버이나 개발 인증키, 개발 Flag를 사용함.", 1, false},
        {1600, -101, head + "1600\n\n네트웍 요청 에러. (인터넷 접속 가능 여부 확인 필요)", 1, false},
        {1601, -101, head + "1601\n\n네트웍 요청 에러.", 1, false},
        {1701, -101,
         head + "1701\n\nRosk_A.dat / Rosk_D.dat등의 data 파일 초기화 에러. 파일이 존재해야 함(파일이 없거나 "
                "비정상인지 확인 필요)",
         1, false},
        {999, -101, head + "999\n\n", 1, false},
        // The stand-in's own code: the service could not be reached.
        {-1001, -101, head + "-1001\n\n서비스 서버에 연결할 수 없음. (네트워크 연결 또는 서비스 상태 확인 필요)", 1,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        Fresh();
        // A start value that no row expects, so a detail the service fails to write is caught
        // below.
        int detail = -7;
        EXPECT_EQ(Login(c.result, &detail), c.ret);
        EXPECT_EQ(detail, c.result);
        EXPECT_EQ(m_svc->GetLastLoginResult(), c.result);
        // A refused request must leave nobody logged in and no user ID behind, although the
        // request named demo01.
        EXPECT_EQ(m_svc->GetLoginState(), kLoginStateNone);
        EXPECT_EQ(m_prog.db.GetUserID(), "");
        // ASSERT rather than EXPECT, because boxes[0] must not be read from an empty vector. It
        // ends the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(m_ui.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(m_ui.boxes[0].text, *c.box);
            EXPECT_EQ(m_ui.boxes[0].caption, "HV 누리벨 Plus");
            EXPECT_EQ(m_ui.boxes[0].kind, Box::Information);
        }
        ASSERT_EQ(m_ui.posted.size(), 1u);
        EXPECT_EQ(m_ui.posted[0].message, UM_SHOW_LOGIN_DLG);
        // Each row of this table sets showLogin, which is why it is read without a test. A new row
        // with nullopt would need a guard here and a different count above.
        EXPECT_EQ(m_ui.posted[0].wParam, *c.showLogin);
        EXPECT_EQ(m_ui.passwordCleared, c.passwordCleared ? 1 : 0);
        // The progress has to end before any other journaled action of the refusal.
        EXPECT_EQ(m_ui.journal.front(), "Progress_End");
        // Result 301 is the one that can lead to a kick-out; it has its own test below and is left
        // out of this table.
        EXPECT_TRUE(m_fake.CallsOf(tellane_method::LoginKickOut).empty());
    }
}

// Result 200 means that the request was accepted, not that the user is logged in. The user ID is
// stored at once, while the login state stays at none until the event arrives, so code that needs
// a finished login must not go by the return value.
TEST_F(LoginTest, AcceptedRequestSetsTheUserAndStartsTheProgress)
{
    // An arbitrary number: finding 7 again below shows that the service asked the control for this
    // value and kept the answer.
    m_fake.SetDefault(tellane_method::GetAddressbookAuth, TellaneValue::Number(7));
    m_ui.userId = "kim.lee";
    int detail = -7;
    EXPECT_EQ(Login(200, &detail, "kim.lee"), kLoginRequestAccepted);
    EXPECT_EQ(detail, 0);
    EXPECT_EQ(m_prog.db.GetUserID(), "kim.lee");
    EXPECT_EQ(m_svc->GetAddressbookAuth(), 7);
    EXPECT_EQ(m_svc->GetConnectStatus(), kConnectNotInUse);
    EXPECT_EQ(m_svc->GetLoginState(), kLoginStateNone); // the Login event confirms it
    // Comparing the whole journal fixes the order and also rules out extra actions, such as an
    // early loading of data.
    EXPECT_EQ(m_ui.journal, (std::vector<std::string>{"Progress_Begin(100,서버로부터 데이터 불러오는 중 ...,5)",
                                                      "SetTimer(" + std::to_string(TIMER_LOGIN_EVENT_WAIT) + ")"}));
    // In milliseconds. It matches the 30 seconds that the settings test expects when the registry
    // holds no value.
    EXPECT_EQ(m_ui.timersSet.back().second, 30000); // the built-in wait

    const auto calls = m_fake.CallsOf(tellane_method::Login);
    ASSERT_EQ(calls.size(), 1u);
    // The control gets the server type as the number 1, followed by the key, the user and the
    // password in full; shortening applies to the log, not to the request.
    EXPECT_EQ(calls[0].args,
              (std::vector<TellaneArg>{int32_t{1}, kKey, std::string("kim.lee"), std::string("demo1234!")}));
}

// Result 301 is the one refusal that asks the user something. What happens next depends on the
// answer and, after Yes, on the control's reply to the kick-out.
TEST_F(LoginTest, LoginHeldAtAnotherPcAsksToPushItOut)
{
    const std::string question = "로그인 요청 실패했습니다.\n\n에러번호 = 301\n\n다른 위치(PC)에서 로그인된 상태임."
                                 "\n\n상대방을 강제 로그아웃시키고 로그인하겠습니까?";
    struct Case {
        Answer answer;
        std::optional<int> kickResult; // nullopt: no kick-out asked
        int ret;
        int detail;
        std::optional<int> showLogin;
    };
    // With No, the login is refused and detail keeps 301. With Yes and a kick-out result of 200,
    // the return is -102, detail becomes 200 and no login window is posted. With Yes and 400, the
    // outcome is the same as for No: the failed kick-out's 400 does not replace the 301 in detail.
    const Case cases[] = {
        {Answer::No, std::nullopt, -101, 301, 1},
        {Answer::Yes, 200, -102, 200, std::nullopt},
        {Answer::Yes, 400, -101, 301, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ret);
        Fresh();
        // The fake window takes its answer from this queue while Login() is running, so the answer
        // has to be there before the call.
        m_ui.answers.push_back(c.answer);
        if (c.kickResult)
            m_fake.Script(tellane_method::LoginKickOut, TellaneValue::Number(*c.kickResult), *c.kickResult);
        int detail = -7;
        EXPECT_EQ(Login(301, &detail), c.ret);
        EXPECT_EQ(detail, c.detail);
        ASSERT_EQ(m_ui.boxes.size(), 1u); // no second message after a failed kick-out
        EXPECT_EQ(m_ui.boxes[0].text, question);
        EXPECT_EQ(m_ui.boxes[0].kind, Box::QuestionYesNo);
        EXPECT_EQ(m_fake.CallsOf(tellane_method::LoginKickOut).size(), c.kickResult ? 1u : 0u);
        ASSERT_EQ(m_ui.posted.size(), c.showLogin ? 1u : 0u);
        if (c.showLogin) {
            EXPECT_EQ(m_ui.posted[0].wParam, *c.showLogin);
        }
    }
}

// Result 413 makes the saved password useless, but the stored value also tells whether automatic
// login is on. A non-empty value is therefore replaced by the marker FirstCheck instead of being
// emptied, while an empty or missing value stays as it was.
TEST_F(LoginTest, ChangedPasswordDropsTheSavedOneButKeepsAutomaticLogin)
{
    struct Case {
        std::optional<std::string> saved;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {std::string("c2VlZCBjaXBoZXI="), std::string("FirstCheck")},
        {std::string(""), std::string("")}, // automatic login off stays off
        {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        Fresh();
        // Removes whatever an earlier row may have stored, so that the nullopt row really starts
        // without a value.
        m_prog.db.SysConfig_Del("", "AUTO_LOGIN", "USER_PASSWORD");
        if (c.saved)
            m_prog.db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", *c.saved);
        int detail = 0;
        EXPECT_EQ(Login(413, &detail), kLoginRequestRefused);
        std::string value = "none";
        const int ret = m_prog.db.SysConfig_Get("", "AUTO_LOGIN", "USER_PASSWORD", value);
        // A failed read is turned into nullopt, which keeps a missing value apart from a stored
        // empty string. Comparing the text alone would mix the two up.
        EXPECT_EQ(ret == DBRET_OK ? std::optional<std::string>(value) : std::nullopt, c.after);
        EXPECT_EQ(m_ui.passwordCleared, 1);
    }
}

// After 411 the next login event does log the user in, but the data is not loaded, because the
// password window comes first. The skip must hold for that one login: the second login has to load
// the data, once.
TEST_F(LoginTest, LoginEventAfterAPasswordChangeDemandSkipsTheLoadingOnce)
{
    int detail = 0;
    EXPECT_EQ(Login(411, &detail), kLoginRequestPasswordChange);
    FireAndPump<&ITellaneEvents::OnLogin>(200);
    EXPECT_TRUE(m_svc->IsLogined());
    EXPECT_EQ(m_ui.loadData, 0);
    // The event also resets the last result, so the 411 does not linger after the login.
    EXPECT_EQ(m_svc->GetLastLoginResult(), 0);

    // The password window closed with OK: the login window finishes the login.
    m_svc->Tellane_Login_Accepted();
    EXPECT_EQ(Login(200, &detail), kLoginRequestAccepted);
    FireAndPump<&ITellaneEvents::OnLogin>(200);
    EXPECT_EQ(m_ui.loadData, 1);
}

// The control's number comes back unchanged whether it refuses (300) or accepts (200). Both
// passwords have to reach the control in full and stay out of the log, in the requests as well as
// in the confirming event.
TEST_F(LoginTest, PasswordChangeRequestsPassTheControlsResultAndNeverLogThePassword)
{
    m_fake.Script(tellane_method::ChangePasswdRequest, TellaneValue::Number(300), 300);
    EXPECT_EQ(m_svc->Tellane_ChangePasswdRequest("oldSecret#1", "newSecret#2"), 300);
    m_fake.Script(tellane_method::ChangePasswdRequest, TellaneValue::Number(200));
    EXPECT_EQ(m_svc->Tellane_ChangePasswdRequest("oldSecret#1", "newSecret#2"), 200);
    m_fake.Script(tellane_method::ChangePasswdLater, TellaneValue::Number(200));
    EXPECT_EQ(m_svc->Tellane_ChangePasswdLater(), 200);

    const auto calls = m_fake.CallsOf(tellane_method::ChangePasswdRequest);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args, (std::vector<TellaneArg>{std::string("oldSecret#1"), std::string("newSecret#2")}));

    // The service confirms the change with the new password.
    FireAndPump<&ITellaneEvents::OnChangePasswd>("newSecret#2");
    // Read after the event, so that one search covers the log lines of both requests and of the
    // confirmation.
    const std::string log = m_prog.ReadLog();
    EXPECT_NE(log.find("OnEvent_Tellane_ChangePasswd() sPasswd=xxx"), std::string::npos);
    // The old and the new password share this piece of text, so a single search finds either of
    // them.
    EXPECT_EQ(log.find("Secret#"), std::string::npos);
    EXPECT_TRUE(m_ui.journal.empty());
}

// An identifier is logged as its first two characters and a tilde, so demo01 becomes de~. For a
// two-character identifier that would give away the whole of it, so ab is logged by its length
// instead.
TEST_F(LoginTest, KeyAndPasswordReachTheLogAsLengthsTheIdentifierMasked)
{
    int detail = 0;
    Login(200, &detail, "demo01", "demo1234!");
    Login(413, &detail, "ab", "pw");
    m_fake.Script(tellane_method::LineJoin, TellaneValue::Number(200));
    EXPECT_EQ(m_svc->Tellane_LineJoin(kKey), 200);

    const std::string log = m_prog.ReadLog();
    EXPECT_NE(log.find("strAuthKey(len)=40, strUserID=de~, strUserPassword(len)=9"), std::string::npos) << log;
    EXPECT_NE(log.find("strAuthKey(len)=40, strUserID(len)=2, strUserPassword(len)=2"), std::string::npos) << log;
    EXPECT_NE(log.find("Tellane_LineJoin() nRet=200, strAuthKey(len)=40"), std::string::npos) << log;
    // Not even the first characters of the key or the password.
    for (const std::string &secret : {std::string("strAuthKey="), std::string("strUserPassword="), kKey,
                                      std::string("demo01"), std::string("demo1234!")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(LoginTest, LogoutNotesTheTimeAndTheLinkAndClosesEntryWindowsWhenAsked)
{
    // Moves the test's clock, so that a logout time noted earlier cannot pass for the one noted by
    // this call.
    m_now += std::chrono::hours(5);
    m_svc->Tellane_Logout(true);
    EXPECT_EQ(m_svc->GetLastLogoutTime(), m_now);
    EXPECT_EQ(m_svc->GetConnectStatus(), kConnectNotInUse);
    EXPECT_EQ(m_fake.CallsOf(tellane_method::Logout).size(), 1u);
    EXPECT_EQ(m_ui.journal, std::vector<std::string>{"Addressbook_CloseEntryWindows"});

    // Starts the journal anew, so that the second logout is judged alone: with false it must leave
    // the entry windows open.
    m_ui.journal.clear();
    m_svc->Tellane_Logout(false);
    EXPECT_TRUE(m_ui.journal.empty());
}

// A relogin that stayed pending would later send a request of its own on top of the one the user
// has just made. The login request therefore has to clear the pending state and also kill the
// timer.
TEST_F(LoginTest, ALoginRequestCancelsAPendingRelogin)
{
    // No logout was asked for in this run: the service's logout re-logs in.
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    // The precondition of the test: with no relogin pending, the checks below would pass without
    // proving anything.
    ASSERT_TRUE(m_svc->IsAutoReloginPending());

    m_ui.timersKilled.clear();
    int detail = 0;
    Login(200, &detail);
    EXPECT_FALSE(m_svc->IsAutoReloginPending());
    EXPECT_EQ(m_ui.timersKilled, std::vector<int>{TIMER_AUTO_RELOGIN});
}

// Follows an accepted request whose event does not come. Giving up has to undo what the acceptance
// set up, ignore the event if it turns up late, and still let a new attempt succeed.
TEST_F(LoginTest, AcceptedLoginWithoutItsEventIsGivenUpAfterTheWait)
{
    const std::string notice = "서버 응답이 없어 로그인하지 못했습니다. 다시 로그인해 주십시오.";
    int detail = 0;
    ASSERT_EQ(Login(200, &detail), kLoginRequestAccepted);
    // Drops the progress and timer entries of the accepted request, leaving just what the timeout
    // does.
    m_ui.journal.clear();

    // Calls the timer's handler directly, so the test does not have to sit through the 30 seconds.
    m_svc->OnTimer_LoginEventWait();
    EXPECT_EQ(m_ui.journal, (std::vector<std::string>{"Progress_End", "LoginDlg_ShowNotice",
                                                      "PostMessage(" + std::to_string(UM_SHOW_LOGIN_DLG) + ",1)"}));
    EXPECT_EQ(m_ui.loginNotices, std::vector<std::string>{notice});
    // The notice appears in the login window itself, so no message box may come on top of it.
    EXPECT_TRUE(m_ui.boxes.empty());
    // The user ID was stored when the request was accepted and has to be taken back here.
    EXPECT_EQ(m_prog.db.GetUserID(), "");
    // The control drops the half-made login, so the next attempt is not
    // refused as "already logged in".
    EXPECT_EQ(m_fake.CallsOf(tellane_method::Logout).size(), 1u);
    EXPECT_NE(m_prog.ReadLog().find("로그인 이벤트 없음"), std::string::npos);

    // The event that comes after all logs nobody in behind the login window.
    m_ui.journal.clear();
    FireAndPump<&ITellaneEvents::OnLogin>(200);
    EXPECT_FALSE(m_svc->IsLogined());
    EXPECT_EQ(m_ui.loadData, 0);
    EXPECT_TRUE(m_ui.journal.empty());

    // A new attempt waits for its own event again.
    ASSERT_EQ(Login(200, &detail), kLoginRequestAccepted);
    FireAndPump<&ITellaneEvents::OnLogin>(200);
    EXPECT_TRUE(m_svc->IsLogined());
    EXPECT_EQ(m_ui.loadData, 1);
}

// Killing the timer is not enough, since a tick may already be waiting in the message queue. The
// handler must see for itself that the wait is over; otherwise the late tick would log out a user
// who has just logged in.
TEST_F(LoginTest, TheLoginEventInTimeEndsTheWait)
{
    int detail = 0;
    ASSERT_EQ(Login(200, &detail), kLoginRequestAccepted);
    FireAndPump<&ITellaneEvents::OnLogin>(200);
    EXPECT_EQ(m_ui.timersKilled, std::vector<int>{TIMER_LOGIN_EVENT_WAIT});
    // A tick that was already queued changes nothing.
    m_ui.journal.clear();
    m_svc->OnTimer_LoginEventWait();
    EXPECT_TRUE(m_ui.journal.empty());
    EXPECT_TRUE(m_svc->IsLogined());
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::Logout).empty());
}

// The argument must arrive unchanged. Reading with at(0) throws when the call was not made, so the
// test fails instead of reading past the end.
TEST_F(LoginTest, SignUpAndPasswordRecoveryOpenTheControlsWindows)
{
    m_svc->Tellane_UserJoinEx(1);
    m_svc->Tellane_FindPasswdEx(1);
    EXPECT_EQ(m_fake.CallsOf(tellane_method::UserJoinEx).at(0).args, std::vector<TellaneArg>{int32_t{1}});
    EXPECT_EQ(m_fake.CallsOf(tellane_method::FindPasswdEx).at(0).args, std::vector<TellaneArg>{int32_t{1}});
}

// The stored number is in seconds, the setting in milliseconds. The values 5 and 600 are taken as
// they are; 0 and 601 are not cut to the nearest limit but replaced by the default of 30 seconds,
// with a warning.
TEST(ServiceSettings, LoginEventWaitComesFromTheRegistryWithinItsRange)
{
    struct Case {
        std::optional<uint32_t> stored;
        std::chrono::milliseconds used;
        bool warned;
    };
    const Case cases[] = {
        {std::nullopt, std::chrono::seconds(30), false}, {5u, std::chrono::seconds(5), false},
        {600u, std::chrono::seconds(600), false},        {0u, std::chrono::seconds(30), true},
        {601u, std::chrono::seconds(30), true},
    };
    for (const Case &c : cases) {
        // The row without a stored value shows up in the trace as 4294967295, because -1 is
        // converted to uint32_t.
        SCOPED_TRACE(c.stored.value_or(-1));
        // Each row gets its own folder, so neither a registry value nor a warning from the row
        // before can be seen.
        ProgramFolder prog;
        CRegistry registry((prog.dir.Path() / "config").string());
        if (c.stored) {
            ASSERT_TRUE(registry.SetDword(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath,
                                          kLoginEventWaitValueName, *c.stored));
        }
        EXPECT_EQ(LoadServiceSettings(registry, prog.log).loginEventWait, c.used);
        // A missing value is normal and logs no warning; a stored value that is refused does.
        EXPECT_EQ(prog.ReadLog().find("WARN") != std::string::npos, c.warned);
    }
}

TEST(ServiceSettings, KeyComesFromTheRegistryOnlyWhenWellFormed)
{
    struct Case {
        std::optional<std::string> stored;
        std::string used;
        bool warned;
    };
    // Forty hexadecimal digits with letters in both cases, so the accepting row shows that upper
    // and lower case are both taken.
    const std::string other = "0123456789abcdef0123456789ABCDEF01234567";
    // The last row keeps the length at 40 by swapping the final digit for a g, so it is refused
    // for the character alone, while "short" fails by its length too.
    const Case cases[] = {
        {std::nullopt, kKey, false},
        {other, other, false},
        {std::string("short"), kKey, true},
        {other.substr(0, 39) + "g", kKey, true},
    };
    for (const Case &c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir.Path() / "Log");
        CDailyLog log(dir.Path().string() + "/", "HalvickLog");
        log.SetEnabled(true);
        CRegistry registry((dir.Path() / "config").string());
        if (c.stored) {
            ASSERT_TRUE(registry.SetString(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath,
                                           kServiceKeyValueName, *c.stored));
        }
        EXPECT_EQ(LoadServiceSettings(registry, log).strServiceKey, c.used);
        const std::string text = ReadAllFiles(dir.Path() / "Log");
        EXPECT_EQ(text.find("WARN") != std::string::npos, c.warned);
        // The stored key must not appear in the log whether it was accepted or refused, so the
        // warning may not quote the value it complains about.
        if (c.stored) {
            EXPECT_EQ(text.find(*c.stored), std::string::npos);
        }
    }
}

} // namespace
