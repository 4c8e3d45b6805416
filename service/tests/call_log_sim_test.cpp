// The history downloads and the memo synchronisation over the real control
// stand-in, against the simulator running in-process.
#include "service_test_util.h"

#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "TellaneDailyLog.h"
#include "schema_upgrade.h"
#include "text_index.h"

#include <csignal>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The admin client puts calls and messages into the simulator, the service downloads them through
// the control, and the tests then read the local tables. Events from the control reach the service
// only while a test pumps the dispatcher.
class CallLogSim : public ::testing::Test {
protected:
    CallLogSim()
    {
        // One test stops the server while the control is still in use. Writing to a closed socket
        // raises SIGPIPE, which would end the whole test process by default; ignored, it becomes
        // an ordinary write error.
        std::signal(SIGPIPE, SIG_IGN);
        PrepareDatabaseAtStart(prog.db);
        TellaneSimOptions o;
        o.connectTimeout = 1000ms;
        // A page of 30,000 calls takes the simulator a while, and on a
        // machine busy with three times as many processes as it has cores
        // well over half a minute: a bound, never reached by a sound answer.
        o.readTimeout = 120000ms;
        o.eventWait = 200ms;
        o.retryDelay = 100ms;
        o.log = TellaneLogToDailyLog(prog.log);
        sim.emplace("127.0.0.1", server->Port(), events, o);
        CTellaneService::Environment env;
        env.strProgramFolder = prog.folder;
        env.strUserDataHome = (prog.dir.Path() / "data").string();
        env.strRegistryConfigHome = (prog.dir.Path() / "config").string();
        svc = std::make_unique<CTellaneService>(*sim, ui, prog.db, prog.log, env);
    }
    // The service is built on the control, so it must go first. The control follows while the
    // dispatcher and the server it was given are still there.
    ~CallLogSim() override
    {
        svc.reset();
        sim.reset();
    }

    // Delivers events on the test's own thread until the condition holds. The condition is checked
    // after each pump and before the deadline, so one that already holds succeeds at once. After
    // 15 seconds it returns false and leaves the failure to the caller's assertion.
    bool PumpUntil(const std::function<bool()> &done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        for (;;) {
            events.Pump(*svc);
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(10ms);
        }
    }
    // The login call only reports that the request was accepted. The login itself is complete when
    // its event has been pumped, so the phone list is loaded after that wait.
    void LogIn()
    {
        int detail = -1;
        ASSERT_EQ(svc->Tellane_Login(kServerTypeService, svc->GetServiceKey(), hvsim::kDemoUser, hvsim::kDemoPassword,
                                     &detail),
                  kLoginRequestAccepted);
        ASSERT_TRUE(PumpUntil([&] { return svc->IsLogined(); }));
        svc->Reload_GetUserPhoneList();
    }
    // Returns the id the simulator gave the call; it becomes the call number in the local table,
    // so tests can look the row up by it. The status check is not fatal because a fatal assertion
    // needs a function returning void.
    std::string AddCall(const std::string &time, const std::string &caller, const std::string &callee, int kind)
    {
        Json::Value body;
        body["user"] = hvsim::kDemoUser;
        body["caller"] = caller;
        body["callee"] = callee;
        body["kind"] = kind;
        body["time"] = time;
        const hvsim_test::Answer a = admin.Admin("add-call", body);
        EXPECT_EQ(a.status, 200);
        return a.body["id"].asString();
    }
    // Kind 2 is a message sent from the user's line; for another kind the two numbers change
    // sides.
    void AddMessage(const std::string &time, int kind)
    {
        Json::Value body;
        body["user"] = hvsim::kDemoUser;
        body["caller"] = kind == 2 ? "0212345678" : "01077770000";
        body["callee"] = kind == 2 ? "01077770000" : "0212345678";
        body["kind"] = kind;
        body["time"] = time;
        body["message"] = "시험";
        ASSERT_EQ(admin.Admin("add-message", body).status, 200);
    }
    int Count(const char *table)
    {
        // A query that fails leaves -1, which cannot be mistaken for an empty table.
        int n = -1;
        prog.db.GetCount_ByQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE szUserID = ?",
                                 {hvsim::kDemoUser}, &n);
        return n;
    }

    // Members are initialised in the order they are declared: the server needs the folder's path,
    // and the client needs the server's port. The server is optional so that a test can stop it
    // midway.
    hvsim_test::TempFolder simDir;
    std::optional<hvsim_test::SimTestServer> server{std::in_place, simDir.Path()};
    hvsim_test::SimClient admin{server->Port(), hvsim_test::kClientB};
    ProgramFolder prog;
    CTellaneEventDispatcher events;
    std::optional<CTellaneSim> sim;
    FakeServiceUi ui;
    std::unique_ptr<CTellaneService> svc;
};

TEST_F(CallLogSim, TheNewestDownloadsFillCallLogAndSmsLog)
{
    // The newest call of all is the incoming one of 3 January. Asking for one outgoing call must
    // skip it and also pass over the older outgoing one, which leaves the call of 2 January.
    AddCall("2026-01-01 09:00:00", "0212345678", "01077770000", 2);
    const std::string newestOutgoing = AddCall("2026-01-02 09:00:00", "0212345678", "01077770001", 2);
    AddCall("2026-01-03 09:00:00", "01077770002", "0212345678", 3);
    AddMessage("2026-01-01 09:00:00", 2);
    AddMessage("2026-01-02 09:00:00", 3);
    LogIn();

    // The handset-dialled call's download: the newest outgoing call only.
    svc->CallLog().Download_CallLog(2, 1);
    EXPECT_EQ(Count("CallLog"), 1);
    CCallLogTbData newest;
    ASSERT_EQ(prog.db.CallLog_Get(std::stoll(newestOutgoing), newest), DBRET_OK);
    EXPECT_EQ(newest.m_strCalleePhone, "01077770001");
    EXPECT_EQ(newest.m_nCallDirect, 1);
    // Up to five messages are asked for, and both the sent and the received one arrive.
    svc->CallLog().Download_SmsLog(1, 5);
    EXPECT_EQ(Count("SmsLog"), 2);
}

TEST_F(CallLogSim, AFullDownloadReplacesTheHistoryAndAStoppedServiceLeavesItWhole)
{
    for (int i = 0; i < 5; ++i)
        AddCall("2026-01-0" + std::to_string(i + 1) + " 09:00:00", "01077770000", "0212345678", 3);
    LogIn();
    // Row 42 exists only locally, so it can disappear only if the download replaces the history
    // instead of adding to it.
    CCallLogTbData stale;
    stale.m_strUserID = hvsim::kDemoUser;
    stale.m_llCallLogNo = 42;
    stale.m_strCallTime = "2025-01-01 09:00:00";
    ASSERT_EQ(prog.db.CallLog_Add(stale), DBRET_OK);

    svc->CallLog().Download_CallLogAll(1);
    EXPECT_EQ(Count("CallLog"), 5);
    CCallLogTbData gone;
    prog.db.CallLog_Get(42, gone);
    EXPECT_EQ(gone.m_llCallLogNo, 0);

    // With the service gone the second download gets no calls. The count must stay at 5; a
    // download that emptied the table before it had its answer would leave 0.
    server.reset();
    svc->CallLog().Download_CallLogAll(1);
    EXPECT_EQ(Count("CallLog"), 5);
}

TEST_F(CallLogSim, SharedMemoChangesOfTheServiceReachTheLocalTableInOneBatch)
{
    const std::string call = AddCall("2026-01-01 09:00:00", "0212345678", "01077770009", 2);
    LogIn();
    // The call has to be in the local table before the memo is made, because the end of the test
    // checks that its row points to the memo.
    svc->CallLog().Download_CallLogAll(1);
    int64_t memoNo = 0;
    int detail = -1;
    ASSERT_EQ(svc->CallLog().Tellane_NewCallMemo(2, std::stoll(call), "공유 메모", "", "", "내용", &memoNo, &detail),
              0);
    Json::Value other;
    other["user"] = hvsim::kDemoUser;
    other["memo"] = std::to_string(memoNo);
    other["title"] = "다른 사용자가 고침";
    other["text"] = "다른 사용자의 내용";
    ASSERT_EQ(admin.Admin("edit-shared-memo", other).status, 200);
    // Two changes are expected in the queue, the new memo and the edit by another user. Running
    // the batch before both have arrived could store the first title instead of the edited one.
    ASSERT_TRUE(PumpUntil([&] { return svc->CallLog().MemoSync().QueuedCount() == 2; }));
    svc->CallLog().MemoSync().CallMemo_SyncData_BatchProcess();

    CCallMemoTbData memo;
    ASSERT_EQ(prog.db.CallMemo_Get(memoNo, memo), DBRET_OK);
    EXPECT_EQ(memo.m_nMemoType, 2);
    EXPECT_EQ(memo.m_strMemoTitle, "다른 사용자가 고침");
    EXPECT_EQ(memo.m_strMemo, "다른 사용자의 내용");
    // The edit names no phone number; the expected one is the callee of the outgoing call the memo
    // belongs to.
    EXPECT_EQ(memo.m_strPeerPhone, "01077770009");
    CCallLogTbData linked;
    prog.db.CallLog_Get(std::stoll(call), linked);
    EXPECT_EQ(linked.m_llCallMemoNo, memoNo);
}

TEST_F(CallLogSim, AHistoryAboveTheLimitIsCappedAtThirtyThousandCalls)
{
    Json::Value seed;
    seed["user"] = hvsim::kDemoUser;
    // One call more than the limit is enough to show the cap: 30,001 are seeded and 30,000 are
    // stored.
    seed["calls"] = 30001;
    seed["messages"] = 0;
    ASSERT_EQ(admin.Admin("seed-history", seed).status, 200);
    LogIn();
    svc->CallLog().Download_CallLogAll(1);
    EXPECT_EQ(Count("CallLog"), 30000);
    EXPECT_NE(prog.ReadLog().find("CHalvickDlg::Download_CallLogAll() 통화내역 관리 개수 제한 초과. 30000 개만 조회 요청."),
              std::string::npos);
}

// A full download of a large history stores its rows without the work of
// the table's text index row by row: the index is set aside in the
// download's batch (and built again beside once it is committed, which the
// main window asks for). A few rows replaced keep it. The full download
// logs no line a message.
TEST_F(CallLogSim, ALargeFullDownloadSetsTheTextIndexAsideAndASmallOneKeepsIt)
{
    // Three rows of each kind stand for the small download, after which both indexes must still
    // exist.
    for (int i = 0; i < 3; ++i) {
        AddCall("2026-01-0" + std::to_string(i + 1) + " 09:00:00", "01077770000", "0212345678", 3);
        AddMessage("2026-01-0" + std::to_string(i + 1) + " 09:00:00", 3);
    }
    LogIn();
    svc->CallLog().Download_CallLogAll(1);
    svc->CallLog().Download_SmsLogAll(1);
    EXPECT_EQ(Count("CallLog"), 3);
    EXPECT_EQ(Count("SmsLog"), 3);
    EXPECT_TRUE(HasTextIndex(prog.db, TextIndexTable::CallLog));
    EXPECT_TRUE(HasTextIndex(prog.db, TextIndexTable::SmsLog));

    // The seeded rows come on top of the three already there, which gives 1,503 of each. The test
    // shows that three rows keep the index and 1,503 set it aside, but not where between them the
    // limit lies.
    Json::Value seed;
    seed["user"] = hvsim::kDemoUser;
    seed["calls"] = 1500;
    seed["messages"] = 1500;
    ASSERT_EQ(admin.Admin("seed-history", seed).status, 200);
    svc->CallLog().Download_CallLogAll(1);
    svc->CallLog().Download_SmsLogAll(1);
    EXPECT_EQ(Count("CallLog"), 1503);
    EXPECT_EQ(Count("SmsLog"), 1503);
    EXPECT_FALSE(HasTextIndex(prog.db, TextIndexTable::CallLog));
    EXPECT_FALSE(HasTextIndex(prog.db, TextIndexTable::SmsLog));
    // The other tables keep theirs.
    EXPECT_TRUE(HasTextIndex(prog.db, TextIndexTable::SmsBlockedLog));
    EXPECT_TRUE(HasTextIndex(prog.db, TextIndexTable::Address));
    EXPECT_EQ(prog.ReadLog().find("Download_SmsLogAll() llSmsLogNo="), std::string::npos);
}

} // namespace
