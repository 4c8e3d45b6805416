// The facade over the real control stand-in, against the simulator running
// in-process on a free loopback port: the whole session as a user lives it.
#include "service_test_util.h"

#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "HttpServer.h"
#include "ServiceUiIds.h"
#include "SimTestServer.h"
#include "TellaneDailyLog.h"

#include <csignal>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// One running program: its control, its windows and its facade.
class Client {
public:
    // Members are built in the order they are declared, not in the order of this list: events,
    // m_sim, ui, svc. The control therefore receives a finished dispatcher, and the service a
    // finished control and window fake.
    Client(int port, ProgramFolder &prog)
        : m_sim("127.0.0.1", port, events, Options(prog.log)),
          svc(std::make_unique<CTellaneService>(m_sim, ui, prog.db, prog.log, Env(prog)))
    {
    }

    // Delivers events as the main loop would, until done holds (false when
    // it did not within the limit).
    bool PumpUntil(const std::function<bool()> &done, std::chrono::seconds limit = 15s)
    {
        // The steady clock is not affected by changes to the system time, so the limit stays a
        // true duration.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            events.Pump(*svc);
            // Checked right after a pump and before the deadline, so a condition met by the last
            // delivered events still counts as success.
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(10ms);
        }
    }

    int Login(const std::string &user, const std::string &password, int *detail)
    {
        return svc->Tellane_Login(kServerTypeService, svc->GetServiceKey(), user, password, detail);
    }

    // Both states are read after the same pump, so a moment with just one of them true keeps the
    // loop waiting.
    bool LoggedInAndConnected()
    {
        return PumpUntil([this] { return svc->IsLogined() && svc->GetConnectStatus() == kConnectConnected; });
    }

    CTellaneEventDispatcher events;

private:
    // Sits between events and svc so that destruction, which runs backwards, removes the service
    // first, then the control it uses, and the dispatcher last.
    CTellaneSim m_sim;

public:
    FakeServiceUi ui;
    std::unique_ptr<CTellaneService> svc;

private:
    // Static because it runs in the member initialiser list, before the object is complete.
    static TellaneSimOptions Options(CDailyLog &log)
    {
        TellaneSimOptions o;
        o.connectTimeout = 1000ms;
        o.readTimeout = 3000ms;
        o.eventWait = 200ms;
        o.retryDelay = 100ms;
        o.log = TellaneLogToDailyLog(log);
        return o;
    }
    static CTellaneService::Environment Env(ProgramFolder &prog)
    {
        // All paths come from prog, so two clients given the same ProgramFolder also share its
        // folders, as well as its database and log.
        CTellaneService::Environment env;
        env.strProgramFolder = prog.folder;
        env.strUserDataHome = (prog.dir.Path() / "data").string();
        env.strRegistryConfigHome = (prog.dir.Path() / "config").string();
        return env;
    }
};

hvsim::SimulatorOptions SimOptions(const hvsim_test::TempFolder &folder)
{
    // A client hanging up mid-answer must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // The database path depends on the folder alone. A second simulator made from the same folder
    // opens the same file, which the restart test relies on to find the login still there.
    return {(folder.Path() / "hvsim.db").string(), false, "/opt/test/hvsim"};
}

TEST(SimulatorSession, TheProgramsKeyIsTheOneTheSimulatorAccepts)
{
    // A string_view comparison looks at the characters, not at addresses, so two separate
    // constants with equal text pass.
    EXPECT_EQ(kDefaultServiceKey, std::string_view(hvsim::kDefaultServiceKey));
}

TEST(SimulatorSession, AnUnconfirmedLoginIsGivenUpAndTheNextOneSucceeds)
{
    hvsim_test::TempFolder simDir;
    hvsim_test::SimTestServer server(simDir.Path());
    hvsim_test::SimClient admin(server.Port(), hvsim_test::kClientB);
    Json::Value withhold(Json::objectValue);
    withhold["user"] = hvsim::kDemoUser;
    // Has to be in place before the login: the request is then accepted, but the event that would
    // confirm it does not come.
    ASSERT_EQ(admin.Admin("withhold-login-event", withhold).status, 200);
    ProgramFolder prog;
    Client a(server.Port(), prog);

    int detail = -1;
    ASSERT_EQ(a.Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestAccepted);
    // ASSERT rather than EXPECT, because the next line reads element 0 and must not run on an
    // empty vector.
    ASSERT_EQ(a.ui.timersSet.size(), 1u);
    EXPECT_EQ(a.ui.timersSet[0].first, TIMER_LOGIN_EVENT_WAIT);
    // The main window's timer fires: no event came.
    a.svc->OnTimer_LoginEventWait();
    EXPECT_EQ(a.ui.loginNotices.size(), 1u);
    // The logout it sent is answered with Login 300, which asks nothing.
    ASSERT_TRUE(a.PumpUntil([&] { return a.svc->GetLoginState() == kLoginEventLoggedOut; }));
    EXPECT_TRUE(a.ui.boxes.empty());
    EXPECT_FALSE(a.svc->IsAutoReloginPending());

    // The object still carries the user from the first request. That request left this field out
    // and still switched withholding on; sending false switches it off again.
    withhold["withheld"] = false;
    ASSERT_EQ(admin.Admin("withhold-login-event", withhold).status, 200);
    ASSERT_EQ(a.Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestAccepted);
    ASSERT_TRUE(a.LoggedInAndConnected());
    // The counter covers both attempts, so 1 also shows that the abandoned login loaded no data.
    EXPECT_EQ(a.ui.loadData, 1);
}

TEST(SimulatorSession, DemoAccountLogsInReadsItsLinesAndTemplatesAndLogsOut)
{
    hvsim_test::TempFolder simDir;
    hvsim_test::SimTestServer server(simDir.Path());
    ProgramFolder prog;
    Client a(server.Port(), prog);

    // Starts at -1 so that the 0 expected below proves the login call wrote the value.
    int detail = -1;
    ASSERT_EQ(a.Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestAccepted);
    EXPECT_EQ(detail, 0);
    ASSERT_TRUE(a.LoggedInAndConnected());
    EXPECT_EQ(a.ui.loadData, 1);
    EXPECT_EQ(prog.db.GetUserID(), "demo01");
    EXPECT_EQ(a.svc->GetAddressbookAuth(), 7);

    a.svc->Reload_GetUserPhoneList();
    // The number is 2^32 + 10001, so a value cut to 32 bits anywhere on the way would arrive as
    // 10001 and fail here.
    EXPECT_EQ(a.svc->GetMiSeqNo(), 4294977297LL);
    EXPECT_EQ(a.ui.statusTexts.back(), "홍길동님  2 개 회선 사용중");
    const auto &lines = a.svc->GetUserPhoneList().m_listData;
    ASSERT_EQ(lines.size(), 2u);
    // Comparing one text that describes the line checks its many fields at once, and a mismatch
    // prints the complete record.
    EXPECT_EQ(DescribeUserPhoneInfo(*lines.front()),
              "strUserPhone=0212345678, strHVPhone=07045671001, nPermitCtc=1, nPermitInterCtc=1, "
              "nPermitTollLineCtc=1, nPermitLocalCtc=1, nPermitMobileCtc=1, nPermitCid=1, nPermitSmsSend=1, "
              "nPermitSmsRecv=1, nIsMainCallerPhone=1, nUserPhoneState=0(일반), strForwardPhone=, "
              "nSmsCount_SendLimit=500, nSmsCount_Sent=12, nSmsCount_FreeRemained=88, nRecordSvcType=4000, "
              "nRecordFlag=1, nRecordUsed=1, nRecordPermission=2, nAiRecord=1, nAiMemo=1, nForwardRecord=0, "
              "nCallTermEnable=1, nCallTermEnableInc=1, nCallTermEnableOut=1, nCallTermExecTime=180, "
              "nCallTermNotiTime=150, nCallTermMentTime=10");
    EXPECT_EQ(lines.back()->nUserPhoneState, 2);
    // The second line forwards to 0212345678, which is the strUserPhone of the first line.
    EXPECT_EQ(lines.back()->strForwardPhone, "0212345678");
    // Compares pointers: the lookup hands out the list's own element, not a copy. An unknown
    // number gives nullptr.
    EXPECT_EQ(a.svc->GetUserPhoneInfo("07045671002"), lines.back().get());
    EXPECT_EQ(a.svc->GetUserPhoneInfo("0299990000"), nullptr);

    a.svc->Reload_GetSmsThankList();
    const CSmsThankTemplateDataList &templates = a.svc->GetSmsThankTemplateList();
    ASSERT_EQ(templates.GetCount(), 3);
    EXPECT_EQ(templates.GetAt(0)->m_strSubject, "방문 감사");
    EXPECT_EQ(templates.GetAt(2)->m_strBody, "지금은 전화를 받을 수 없습니다. 확인하는 대로 연락드리겠습니다.");

    std::vector<std::string> ids, texts;
    EXPECT_EQ(a.svc->Tellane_GetCallTerminateMent("07045671001", ids, texts), 0);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));

    a.svc->Tellane_Logout(false);
    ASSERT_TRUE(a.PumpUntil([&] { return a.svc->GetLoginState() == kLoginEventLoggedOut; }));
    // The answer to our own logout: no re-login, no message.
    EXPECT_FALSE(a.svc->IsAutoReloginPending());
    // Compares the complete list of timers, so it also shows that no re-login timer was set at any
    // point in the session.
    EXPECT_EQ(a.ui.timersSet, (std::vector<std::pair<int, int>>{{TIMER_LOGIN_EVENT_WAIT, 30000}}));
    EXPECT_TRUE(a.ui.boxes.empty());
    EXPECT_EQ(a.ui.sessionResets, 1);
    // Logging out empties the line list that held two entries above.
    EXPECT_EQ(a.svc->GetUserPhoneList().GetCount(), 0);

    // Read after the logout, so the search covers the login, the reads and the logout together.
    const std::string log = prog.ReadLog();
    EXPECT_EQ(log.find("WARN"), std::string::npos) << log;
    // The service key, the password and the user ID must not appear in the log, not even as part
    // of a longer line.
    for (const std::string &secret :
         {std::string(kDefaultServiceKey), std::string(hvsim::kDemoPassword), std::string(hvsim::kDemoUser)})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST(SimulatorSession, RefusedLoginsGiveTheirResultAndNoSession)
{
    hvsim_test::TempFolder simDir;
    hvsim_test::SimTestServer server(simDir.Path());
    ProgramFolder prog;
    Client a(server.Port(), prog);

    struct Case {
        const char *user;
        const char *password;
        int detail;
        // nullopt means that no message box may appear; otherwise the text must match exactly.
        std::optional<std::string> box;
        int showLogin;
    };
    // The two refusals differ in what the user sees: 413 shows no box and posts wParam 0, while
    // 401 explains itself in a box and posts 1.
    const Case cases[] = {
        {"demo01", "wrong-password", 413, std::nullopt, 0},
        {"nobody", "whatever1", 401, "로그인 요청 실패했습니다.\n\n에러번호 = 401\n\n미등록 아이디로 로그인함.", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        // Assigning over the object clears what the previous case recorded but keeps its address,
        // which the service was given when it was built.
        a.ui = FakeServiceUi();
        int detail = 0;
        EXPECT_EQ(a.Login(c.user, c.password, &detail), kLoginRequestRefused);
        EXPECT_EQ(detail, c.detail);
        // A refused login must leave nothing behind: no login state, and no user ID in the
        // database.
        EXPECT_EQ(a.svc->GetLoginState(), kLoginStateNone);
        EXPECT_EQ(prog.db.GetUserID(), "");
        ASSERT_EQ(a.ui.boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(a.ui.boxes[0].text, *c.box);
        }
        // Exactly one message is expected, so a refusal that posted the login window twice would
        // fail.
        ASSERT_EQ(a.ui.posted.size(), 1u);
        EXPECT_EQ(a.ui.posted[0].message, UM_SHOW_LOGIN_DLG);
        EXPECT_EQ(a.ui.posted[0].wParam, c.showLogin);
    }
}

TEST(SimulatorSession, ASecondPcPushesTheFirstOut)
{
    hvsim_test::TempFolder simDir;
    hvsim_test::SimTestServer server(simDir.Path());
    ProgramFolder prog;
    Client first(server.Port(), prog);
    // Both clients use one program folder, but each has its own control, event queue and window
    // fake, so what one user sees is not mixed with the other's.
    Client second(server.Port(), prog);

    int detail = 0;
    ASSERT_EQ(first.Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestAccepted);
    ASSERT_TRUE(first.LoggedInAndConnected());

    // Queued beforehand because the question is asked inside the Login call, which needs the
    // answer at once.
    second.ui.answers.push_back(IServiceUi::MsgBoxAnswer::Yes);
    // Answering Yes pushes the other session out but does not log this client in; it gets its own
    // result code with detail 200 and has to call Login again.
    EXPECT_EQ(second.Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestKickedOut);
    EXPECT_EQ(detail, 200);
    ASSERT_EQ(second.ui.boxes.size(), 1u);
    EXPECT_EQ(second.ui.boxes[0].kind, IServiceUi::MsgBoxKind::QuestionYesNo);

    // The first client learns of the forced logout through an event, so nothing changes for it
    // until its queue is pumped.
    ASSERT_TRUE(first.PumpUntil([&] { return first.svc->GetLoginState() == kLoginEventForced; }));
    ASSERT_EQ(first.ui.boxes.size(), 1u);
    EXPECT_EQ(first.ui.boxes[0].text, "로그아웃 되었습니다.\n강제로그아웃 됨.\n\n에러번호(응답코드) = 400");
    EXPECT_EQ(first.ui.sessionResets, 1);

    // The login window logs in again after -102 with 200.
    EXPECT_EQ(second.Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestAccepted);
    ASSERT_TRUE(second.LoggedInAndConnected());
    EXPECT_EQ(second.ui.loadData, 1);
}

TEST(SimulatorSession, ASimulatorThatStopsIsALostLinkAndALaterLoginWorks)
{
    hvsim_test::TempFolder simDir;
    // Held by pointer so the test can stop the simulator midway and start another on the same
    // folder. Start(0) lets the system choose a free port and returns the one chosen.
    auto server = std::make_unique<hvsim::HvSimServer>(SimOptions(simDir), false);
    const int port = server->Start(0);
    ProgramFolder prog;
    auto a = std::make_unique<Client>(port, prog);

    int detail = 0;
    ASSERT_EQ(a->Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestAccepted);
    ASSERT_TRUE(a->LoggedInAndConnected());

    server.reset(); // stops serving
    // The client has made no request since the stop; the lost link reaches it through its events
    // alone.
    ASSERT_TRUE(a->PumpUntil([&] { return a->svc->GetConnectStatus() == kConnectNotConnected; }));
    ASSERT_EQ(a->ui.toasts.size(), 1u);
    EXPECT_EQ(a->ui.toasts[0].text,
              "현재 접속이 끊긴 상태입니다.\n\n따라서, 전화나 문자가 오더라도 발신번호창이 뜨지 않습니다.");

    // Requests meanwhile fail at once and cleanly.
    a->svc->Reload_GetUserPhoneList();
    // A failed reload leaves an empty list and a member number of 0, not the values of an earlier
    // session.
    EXPECT_EQ(a->svc->GetUserPhoneList().GetCount(), 0);
    EXPECT_EQ(a->svc->GetMiSeqNo(), 0);
    EXPECT_EQ(a->Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestRefused);
    EXPECT_EQ(a->ui.boxes.back().text, "로그인 요청 실패했습니다.\n\n에러번호 = -1001\n\n서비스 서버에 연결할 수 "
                                       "없음. (네트워크 연결 또는 서비스 상태 확인 필요)");

    // The simulator comes back: on the same port when it is still free (the
    // same client carries on), otherwise on another one with a new client.
    server = std::make_unique<hvsim::HvSimServer>(SimOptions(simDir), false);
    int newPort = -1;
    try {
        newPort = server->Start(port);
    } catch (const std::runtime_error &) {
        // The attempt continues with a fresh server object instead of the one whose Start threw.
        server = std::make_unique<hvsim::HvSimServer>(SimOptions(simDir), false);
        newPort = server->Start(0);
    }
    if (newPort == port) {
        // The simulator kept the login: the link comes back and serves it.
        ASSERT_TRUE(a->PumpUntil([&] { return a->svc->GetConnectStatus() == kConnectConnected; }));
        a->svc->Reload_GetUserPhoneList();
        EXPECT_EQ(a->svc->GetUserPhoneList().GetCount(), 2);
        // Logs out so that both branches reach the login below without an open session.
        a->svc->Tellane_Logout(false);
        ASSERT_TRUE(a->PumpUntil([&] { return a->svc->GetLoginState() == kLoginEventLoggedOut; }));
    } else {
        // Destroys the old client before the new one is built on the same program folder; a plain
        // assignment would have both alive for a moment.
        a.reset();
        a = std::make_unique<Client>(newPort, prog);
        // The old client's leave found nobody: the service ends its login.
        Json::Value user(Json::objectValue);
        user["user"] = hvsim::kDemoUser;
        // Without this the account would still count as logged in, and the login below would run
        // into that session as the second PC does in the test above.
        ASSERT_EQ(hvsim_test::SimClient(newPort, hvsim_test::kClientB).Admin("force-logout", user).status, 200);
    }
    ASSERT_EQ(a->Login(hvsim::kDemoUser, hvsim::kDemoPassword, &detail), kLoginRequestAccepted);
    ASSERT_TRUE(a->LoggedInAndConnected());
    a->svc->Reload_GetUserPhoneList();
    // Whichever branch ran, the final login must serve both demo lines again.
    EXPECT_EQ(a->svc->GetUserPhoneList().GetCount(), 2);
}

} // namespace
