// The session events: login, the notification link, and the events that are
// only logged.
#include "service_test_util.h"

#include "ServiceUiIds.h"

#include <optional>

namespace {

using namespace std::chrono_literals;

// Adds nothing to ServiceTest; it only gives these tests a suite name of their own.
class SessionEventsTest : public ServiceTest {};

// A login event of 300 arms a re-login unless our own logout came 60 whole seconds or less before
// it, or lies after it. The login state becomes 300 in both cases; the timer, the toast and the
// pending flag go together, and no message box is shown.
TEST_F(SessionEventsTest, ServiceLogoutRelogsInOnlyLongAfterOurOwnLogout)
{
    struct Case {
        const char *what;
        // Distance from our logout back from the event. A negative value puts the logout after the
        // event.
        std::optional<std::chrono::milliseconds> ownLogoutBefore; // nullopt: none in this run
        bool relogin;
    };
    // The limit is tested on both sides: 60900 ms counts as 60 whole seconds and still blocks the
    // re-login, while 61 s is past it.
    const Case cases[] = {
        {"no logout asked in this run", std::nullopt, true},
        {"30 s after our logout", 30s, false},
        {"exactly 60 s after", 60s, false},
        {"60.9 s after (whole seconds count)", 60900ms, false},
        {"61 s after", 61s, true},
        {"an hour after", 3600s, true},
        {"our logout lies in the future (clock set back)", -5s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty UI record and a restarted service, so the exact timer and
        // toast counts below belong to this case alone.
        m_ui = FakeServiceUi();
        Restart();
        if (c.ownLogoutBefore) {
            const auto eventTime = m_now;
            // The clock is moved to the moment of the logout and then put back for the event. With
            // -5s the subtraction sets it 5 s past the event.
            m_now = eventTime - *c.ownLogoutBefore;
            m_svc->Tellane_Logout(false);
            m_now = eventTime;
        }
        FireAndPump<&ITellaneEvents::OnLogin>(300);
        EXPECT_EQ(m_svc->GetLoginState(), 300);
        EXPECT_EQ(m_svc->IsAutoReloginPending(), c.relogin);
        EXPECT_TRUE(m_ui.boxes.empty());
        if (c.relogin) {
            EXPECT_EQ(m_ui.timersSet, (std::vector<std::pair<int, int>>{{TIMER_AUTO_RELOGIN, 1000}}));
            ASSERT_EQ(m_ui.toasts.size(), 1u);
            EXPECT_EQ(m_ui.toasts[0].text, "자동 재로그인 중 입니다.");
            EXPECT_EQ(m_ui.toasts[0].width, 200);
            EXPECT_EQ(m_ui.toasts[0].height, 37);
            EXPECT_EQ(m_ui.toasts[0].milliseconds, 3000);
        } else {
            EXPECT_TRUE(m_ui.timersSet.empty());
            EXPECT_TRUE(m_ui.toasts.empty());
        }
    }
}

// While a re-login is pending, a further 300 adds neither timer nor toast. Moving the clock on by
// 10 minutes shows that elapsed time alone does not end the pending state.
TEST_F(SessionEventsTest, ASecondServiceLogoutWhileAReloginIsPendingArmsNothing)
{
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    m_now += 10min;
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    EXPECT_EQ(m_ui.timersSet.size(), 1u);
    EXPECT_EQ(m_ui.toasts.size(), 1u);

    // The re-login is a login request; after it a later logout arms again.
    m_fake.Script(tellane_method::Login, TellaneValue::Number(200));
    m_svc->Tellane_Login(1, std::string(kDefaultServiceKey), "demo01", "demo1234!", nullptr);
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    // The record covers the whole test: the first 300 armed the re-login, the second added
    // nothing, the login request set its wait timer, and the third 300 armed again.
    EXPECT_EQ(m_ui.timersSet,
              (std::vector<std::pair<int, int>>{
                  {TIMER_AUTO_RELOGIN, 1000}, {TIMER_LOGIN_EVENT_WAIT, 30000}, {TIMER_AUTO_RELOGIN, 1000}}));
}

// Whatever the code, the end of a login empties the phone list and makes the same UI calls in the
// same order. Only the message box differs: 400 and 401 have texts of their own, 0 and 500 share
// one, and 300 shows none.
TEST_F(SessionEventsTest, EveryLoginEndEndsTheSessionAndSaysWhy)
{
    struct Case {
        int result;
        std::optional<std::string> box;
    };
    const Case cases[] = {
        {300, std::nullopt},
        {400, "로그아웃 되었습니다.\n강제로그아웃 됨.\n\n에러번호(응답코드) = 400"},
        {401, "로그아웃 되었습니다.\nCP 강제 로그아웃(인증키 차단)\n\n에러번호(응답코드) = 401"},
        {0, "로그인 상태가 아닙니다.\n\n에러번호(응답코드) = 0"},
        {500, "로그인 상태가 아닙니다.\n\n에러번호(응답코드) = 500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        m_ui = FakeServiceUi();
        Restart();
        m_svc->Tellane_Logout(false); // just now: no re-login for 300
        // One line is loaded first, since an empty list at the end would prove nothing if it had
        // been empty all along.
        m_fake.SetDefault(tellane_method::GetUserPhoneList, TellaneValue::List({MakeLine("0212345678", "0701")}));
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        m_svc->Reload_GetUserPhoneList();
        ASSERT_EQ(m_svc->GetUserPhoneList().GetCount(), 1);
        // Drops what the logout, the login and the reload recorded, so that the journal compared
        // below holds the ending event alone.
        m_ui.journal.clear();

        FireAndPump<&ITellaneEvents::OnLogin>(c.result);
        EXPECT_EQ(m_svc->GetLoginState(), c.result);
        EXPECT_FALSE(m_svc->IsLogined());
        EXPECT_EQ(m_svc->GetUserPhoneList().GetCount(), 0);
        // The order is part of the check: the session is reset and the login dialog posted before
        // any message box appears.
        std::vector<std::string> expected = {"Progress_End", "Logout_ResetUserSession",
                                             "PostMessage(" + std::to_string(UM_SHOW_LOGIN_DLG) + ",0)",
                                             "TrayIcon_Update"};
        if (c.box)
            expected.push_back("MessageBox");
        EXPECT_EQ(m_ui.journal, expected);
        if (c.box) {
            EXPECT_EQ(m_ui.boxes.at(0).text, *c.box);
            EXPECT_EQ(m_ui.boxes.at(0).caption, "HV 누리벨 Plus");
            EXPECT_EQ(m_ui.boxes.at(0).kind, IServiceUi::MsgBoxKind::Information);
        }
    }
}

// The whole journal is compared, so a login event of 200 must start the loading and make no other
// journaled UI call.
TEST_F(SessionEventsTest, LoggedInRunsThePostLoginLoading)
{
    FireAndPump<&ITellaneEvents::OnLogin>(200);
    EXPECT_TRUE(m_svc->IsLogined());
    EXPECT_EQ(m_ui.journal, std::vector<std::string>{"LoadData"});
}

// The steps share one session, so each result depends on the step before. The lost-link toast
// appears only on a change from 1 straight to 0; 0 after -1 or 2 gives none, nor does 1 to 2.
TEST_F(SessionEventsTest, ConnectionStateFollowsTheLinkAndALostLinkIsToldOnce)
{
    const std::string lostText =
        "현재 접속이 끊긴 상태입니다.\n\n따라서, 전화나 문자가 오더라도 발신번호창이 뜨지 않습니다.";
    struct Step {
        int event;
        int bitmap;
        const char *tooltip;
        bool lostToast;
    };
    // The last step sends 7, which is kept as the status but displayed like a broken link, with
    // bitmap 204.
    const Step steps[] = {
        {0, 204, "전화/문자 수신통지 연결상태 : 끊어짐", false}, // after -1: not a loss
        {1, 206, "전화/문자 수신통지 연결상태 : 연결됨", false},
        {0, 204, "전화/문자 수신통지 연결상태 : 끊어짐", true},
        {2, 204, "전화/문자 수신통지 연결상태 : 끊어짐", false},
        {0, 204, "전화/문자 수신통지 연결상태 : 끊어짐", false}, // after 2: not a loss
        {1, 206, "전화/문자 수신통지 연결상태 : 연결됨", false},
        {2, 204, "전화/문자 수신통지 연결상태 : 끊어짐", false},
        {-1, 570, "전화/문자 수신알림 미사용중", false},
        {7, 204, "전화/문자 수신통지 연결상태 : 끊어짐", false},
    };
    EXPECT_EQ(m_svc->GetConnectStatus(), kConnectNotInUse);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.event);
        m_ui.journal.clear();
        m_ui.toasts.clear();
        FireAndPump<&ITellaneEvents::OnConnect>(s.event);
        EXPECT_EQ(m_svc->GetConnectStatus(), s.event);
        // The buttons are not cleared between steps, so only the latest entry belongs to this
        // event.
        EXPECT_EQ(m_ui.buttons.back(), std::make_pair(s.bitmap, std::string(s.tooltip)));
        ASSERT_EQ(m_ui.toasts.size(), s.lostToast ? 1u : 0u);
        if (s.lostToast) {
            EXPECT_EQ(m_ui.toasts[0].text, lostText);
            EXPECT_EQ(m_ui.toasts[0].width, 280);
            EXPECT_EQ(m_ui.toasts[0].height, 74);
            EXPECT_EQ(m_ui.toasts[0].milliseconds, 5000);
        }
        EXPECT_EQ(m_ui.journal.at(0), "TrayIcon_Update");
    }

    // Our own logout puts the link out of use: a 0 afterwards is no loss.
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    m_svc->Tellane_Logout(false);
    m_ui.toasts.clear();
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    EXPECT_TRUE(m_ui.toasts.empty());
}

TEST_F(SessionEventsTest, EventsWithoutAHandlerOfTheirOwnAreLoggedAndTouchNothing)
{
    m_fake.Fire<&ITellaneEvents::OnAddinCall>(int32_t{3}, int16_t{1}, int16_t{2});
    m_fake.Fire<&ITellaneEvents::OnCON>("0212345678", "01099998888", "cb-17", "200");
    m_fake.Fire<&ITellaneEvents::OnFaxRecv>(int32_t{41}, "0211112222", "0233334444", "2024-05-01 10:00:00", int16_t{3});
    m_fake.Fire<&ITellaneEvents::OnFaxSendDetail>(int16_t{0}, int32_t{1}, int32_t{2}, int32_t{3}, "0255556666", "t0",
                                                  "t1", int32_t{30}, int32_t{2}, "send.tif");
    m_fake.Fire<&ITellaneEvents::OnFaxRecvDetail>(int16_t{0}, int32_t{9}, int32_t{2}, int32_t{3}, "0277778888", "t0",
                                                  "t1", int32_t{30}, int32_t{2}, "recv.tif");
    // The five events wait until this single pump, whose count shows that each one was taken from
    // the queue.
    EXPECT_EQ(m_events.Pump(*m_svc), 5u);
    EXPECT_TRUE(m_ui.journal.empty());

    const std::string log = m_prog.ReadLog();
    // Each text is searched for anywhere in the log, so neither the order of the lines nor what
    // follows the quoted part is checked. The OnCON entry, for instance, stops before its fourth
    // argument, "200".
    for (const char *line :
         {"OnEvent_Tellane_AddinCall() nSelectType=3, nAddinType=1, nCount=2",
          "OnEvent_Tellane_CON() sCaller=0212345678, sCallee=01099998888, sCallBackID=cb-17",
          "OnEvent_Tellane_FaxRecv() nMsgID=41", "OnEvent_Tellane_FaxSendDetail() nRetCode=0",
          "OnEvent_Tellane_FaxRecvDetail() nRetCode=0, nMbnNo=9"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

} // namespace
