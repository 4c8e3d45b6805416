// Recordings, block lists, reserved messages and message pages over the real
// control stand-in, against the simulator running in-process.
#include "service_test_util.h"

#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "ServiceUiIds.h"
#include "SimTestServer.h"
#include "TellaneDailyLog.h"
#include "base64_text.h"
#include "mp3_frames.h"
#include "schema_upgrade.h"

#include <atomic>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

TellaneSimOptions SimOptions(CDailyLog &log)
{
    TellaneSimOptions o;
    o.connectTimeout = 1000ms;
    o.readTimeout = 5000ms;
    o.eventWait = 200ms;
    o.retryDelay = 100ms;
    o.log = TellaneLogToDailyLog(log);
    return o;
}

// The demo account logged in through the facade, as after the main window's
// loading.
class RecordsOnSimulator : public ::testing::Test {
protected:
    // The comma expression ignores SIGPIPE before the server starts, so that writing to a
    // connection the other side has closed gives an error instead of ending the test process. The
    // server's port has to be known before m_admin and m_sim are built from it.
    RecordsOnSimulator()
        : m_server((std::signal(SIGPIPE, SIG_IGN), m_simDir.Path())), m_admin(m_server.Port(), hvsim_test::kClientB),
          m_sim("127.0.0.1", m_server.Port(), m_events, SimOptions(m_prog.log))
    {
        CTellaneService::Environment env;
        env.strProgramFolder = m_prog.folder;
        env.strUserDataHome = (m_prog.dir.Path() / "data").string();
        env.strRegistryConfigHome = (m_prog.dir.Path() / "config").string();
        m_svc = std::make_unique<CTellaneService>(m_sim, m_ui, m_prog.db, m_prog.log, env);
        PrepareDatabaseAtStart(m_prog.db);
    }

    // Logging in takes two steps: the return value only says that the request was accepted, and
    // the result comes as an event that has to be pumped into the service on this thread. The work
    // is in SetUp() because a failed ASSERT here keeps the test body from running, which a
    // constructor cannot do that way.
    void SetUp() override
    {
        int detail = 0;
        ASSERT_EQ(m_svc->Tellane_Login(1, m_svc->GetServiceKey(), hvsim::kDemoUser, hvsim::kDemoPassword, &detail),
                  kLoginRequestAccepted);
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!m_svc->IsLogined() && std::chrono::steady_clock::now() < deadline) {
            m_events.Pump(*m_svc);
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(m_svc->IsLogined());
        m_svc->Reload_GetUserPhoneList();
    }

    // body is taken by value, so adding the user leaves the caller's object as it was; the
    // transcript test sends one object twice. A failed ASSERT leaves only this helper: the test is
    // marked as failed but goes on.
    void Admin(const std::string &command, Json::Value body)
    {
        body["user"] = hvsim::kDemoUser;
        const hvsim_test::Answer a = m_admin.Admin(command, body);
        ASSERT_EQ(a.status, 200) << command << ": " << a.body.toStyledString();
    }

    void AddRecording(int64_t callNo, int64_t audioBytes)
    {
        Json::Value body(Json::objectValue);
        body["callNo"] = std::to_string(callNo);
        body["caller"] = "01011112222";
        body["callee"] = "0212345678";
        body["callTime"] = "2026-12-01 10:00:00";
        body["audioBytes"] = Json::Int64(audioBytes);
        Admin("add-recording", body);
    }

    // The order of these members matters. They are built from top to bottom, the server before the
    // clients that need its port, and destroyed from bottom to top, so the service goes before the
    // control, the windows, the database and the log it was given.
    hvsim_test::TempFolder m_simDir;
    hvsim_test::SimTestServer m_server;
    hvsim_test::SimClient m_admin;
    ProgramFolder m_prog;
    CTellaneEventDispatcher m_events;
    CTellaneSim m_sim;
    FakeServiceUi m_ui;
    std::unique_ptr<CTellaneService> m_svc;
};

TEST_F(RecordsOnSimulator, TheRecordingArrivesAsMp3AlsoOnAWorkerThreadWhileTheMainThreadCalls)
{
    AddRecording(7001, 300000);
    CRecordService &records = m_svc->Records();

    std::string fromWorker;
    std::atomic<bool> workerDone{false};
    std::thread worker([&] {
        // Each pass overwrites the text, so the last of five reads is kept. The main thread may
        // look at it only after join().
        for (int i = 0; i < 5; ++i)
            fromWorker = records.Tellane_GetRecordFile("7001", 0);
        workerDone = true;
    });
    int mainCalls = 0;
    bool mainOk = true;
    while (!workerDone || mainCalls < 5) {
        CRecordLogTbDataList list;
        // Results are gathered in mainOk, because an ASSERT would leave the function with the
        // thread still joinable, and its destructor would then end the process. &= evaluates its
        // right side even after a failure, so the block list is still read.
        mainOk &= records.Tellane_GetRecord("7001", list) == 0 && list.GetCount() == 1;
        CAddressBlockDataList blocks;
        mainOk &= m_svc->BlockReserve().Tellane_GetBlockList(blocks) == 0 && blocks.GetCount() == 2;
        ++mainCalls;
    }
    worker.join();
    EXPECT_TRUE(mainOk);

    // The text is Base64 of the MP3. The audio may be longer than the 300000 bytes asked for but
    // not shorter, and the frame count shows that it really parses as MP3.
    for (const std::string &text : {fromWorker, records.Tellane_GetRecordFile("7001", 0)}) {
        const auto audio = Base64Decode(text);
        ASSERT_TRUE(audio.has_value());
        EXPECT_GE(audio->size(), 300000u);
        EXPECT_GT(CountMp3Frames(*audio), 100);
    }
    EXPECT_EQ(records.Tellane_GetRecordFile("7001", 3), "");
}

TEST_F(RecordsOnSimulator, ARecordingTheServiceReportsIsWrittenAndAppliedOnTheTimer)
{
    // The call detail comes with the call history; here it is the call the
    // recording names.
    m_svc->SetCallFetcher([](int64_t no, CCallLogTbData &rec) {
        rec.m_llCallLogNo = no;
        rec.m_nCallDirect = 2;
        rec.m_strCallTime = "2026-12-01 10:00:00";
        rec.m_strCallerPhone = "01011112222";
        rec.m_strCalleePhone = "0212345678";
        return 0;
    });
    // The look-up above has to be installed first, since the report may come in with the first
    // pump and needs the call detail then.
    AddRecording(7003, 0);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (m_svc->Records().GetSyncRecordAddCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        m_events.Pump(*m_svc);
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(m_svc->Records().GetSyncRecordAddCount(), 1);
    ASSERT_FALSE(m_ui.timersSet.empty());
    EXPECT_EQ(m_ui.timersSet.back().first, TIMER_SYNC_RECORD);

    m_svc->Records().OnTimer_SyncRecord();
    CRecordLogTbDataList rows;
    ASSERT_EQ(m_prog.db.RecordLog_GetList(7003, rows), DBRET_OK);
    ASSERT_EQ(rows.GetCount(), 1);
    EXPECT_EQ(rows.m_listData.front()->m_strBeginTime, "2026-12-01 10:00:00");
}

TEST_F(RecordsOnSimulator, TranscriptStatesAndTheSummaryRequest)
{
    AddRecording(7002, 0);
    CScriptTbDataList transcript;
    transcript.m_llCallLogNo = 7002;
    int detail = 0;
    EXPECT_EQ(m_svc->Records().Tellane_GetRecordText(&transcript, &detail), kRecordTextNone);

    Json::Value body(Json::objectValue);
    body["callNo"] = "7002";
    // State 201 makes the read fail, with the state handed back in detail; state 200 below comes
    // with lines and succeeds.
    body["state"] = 201;
    Admin("add-transcript", body);
    EXPECT_EQ(m_svc->Records().Tellane_GetRecordText(&transcript, &detail), kRecordTextControlFailed);
    EXPECT_EQ(detail, 201);

    body["state"] = 200;
    body["lines"] = Json::Value(Json::arrayValue);
    // The second line looks like markup and has to come back character for character.
    for (const char *text : {"안녕하세요", "<script>x</script>", "감사합니다"}) {
        Json::Value line(Json::objectValue);
        line["text"] = text;
        body["lines"].append(line);
    }
    Admin("add-transcript", body);
    ASSERT_EQ(m_svc->Records().Tellane_GetRecordText(&transcript, &detail), 0);
    ASSERT_EQ(transcript.GetCount(), 3);
    EXPECT_EQ((*std::next(transcript.m_listData.begin()))->m_strScript, "<script>x</script>");

    CRecordSummaryData summary;
    summary.m_llCallLogNo = 7002;
    // There is no summary until one is requested; after the request the same read succeeds with
    // the first two of the three transcript lines.
    EXPECT_EQ(m_svc->Records().Tellane_GetRecordSummary(&summary, &detail), kRecordSummaryNone);
    EXPECT_EQ(m_svc->Records().Tellane_GetRecordSummaryRequest(7002, &detail), 0);
    EXPECT_EQ(m_svc->Records().Tellane_GetRecordSummary(&summary, &detail), 0);
    EXPECT_EQ(summary.m_listSummary, (std::vector<std::string>{"안녕하세요", "<script>x</script>"}));

    CCallLogTbDataList found;
    // The search word 감사 is only the start of the line 감사합니다, and a range that begins and ends on
    // the same day includes the call at 10:00.
    EXPECT_EQ(m_svc->Records().Tellane_FindRecordText("2026-12-01", "2026-12-01", "", "", "감사", &found, &detail), 0);
    EXPECT_EQ(found.GetCount(), 1);
}

TEST_F(RecordsOnSimulator, BlockListsAndTheirRemoval)
{
    Json::Value body(Json::objectValue);
    body["line"] = "01012345678";
    body["number"] = "01099998888";
    Admin("block-number", body);
    CAddressBlockDataList blocks;
    // Six of the eight lists are empty: they must not end the read.
    ASSERT_EQ(m_svc->BlockReserve().Tellane_GetBlockList(blocks), 0);
    // The same count of two that the worker test expects with no number added, so the blocked
    // number makes no further entry.
    ASSERT_EQ(blocks.GetCount(), 2);
    EXPECT_EQ(blocks.m_listData.back()->m_setCallBlockPhone, (std::set<std::string>{"01099998888"}));

    // The first removal succeeds, the second finds nothing to remove and gives -1, and a different
    // line number gives 4110, so callers can tell the cases apart.
    EXPECT_EQ(m_svc->BlockReserve().Tellane_DelBlockList(1, 1, "01012345678", "01099998888"), 0);
    EXPECT_EQ(m_svc->BlockReserve().Tellane_DelBlockList(1, 1, "01012345678", "01099998888"), -1);
    EXPECT_EQ(m_svc->BlockReserve().Tellane_DelBlockList(1, 1, "0299990000", "01099998888"), 4110);
}

TEST_F(RecordsOnSimulator, ReservedShortMessagesAreCancelledByGroup)
{
    // Both messages share group 900. The callee ends in the last digit of the message number: 8002
    // gives 01011110002.
    for (const auto &[no, group] : {std::pair{"8001", "900"}, {"8002", "900"}}) {
        Json::Value body(Json::objectValue);
        body["smsNo"] = no;
        body["kind"] = 6;
        body["type"] = 1;
        body["groupNo"] = group;
        body["caller"] = "0212345678";
        body["callee"] = "0101111000" + std::string(no).substr(3);
        body["time"] = "2026-12-01 10:00:00";
        body["reserve"] = "2026-12-24 09:00:00";
        Admin("add-message", body);
    }
    std::vector<std::string> numbers;
    int detail = 0;
    m_svc->BlockReserve().Tellane_GetRecvPhoneSmsLogNo(numbers, &detail);
    EXPECT_EQ(numbers, (std::vector<std::string>{"8001", "8002"}));
    CSmsLogTbData rec;
    ASSERT_EQ(m_svc->BlockReserve().Tellane_GetReserveLms(1, 8002, &rec), 0);
    EXPECT_EQ(rec.m_llSmsLogNo, 8002);
    EXPECT_EQ(rec.m_llReserveGroupNo, 900);
    EXPECT_EQ(rec.m_strCalleePhone, "01011110002");

    // A number that belongs to no reservation of the group is refused.
    EXPECT_EQ(m_svc->BlockReserve().Tellane_CancelReserveLms(1, "01099999999", 8002, 900, &detail),
              kReserveRequestFailed);
    EXPECT_EQ(detail, 404);
    // The history row passes the recipient it read, not the sending line.
    EXPECT_EQ(m_svc->BlockReserve().Tellane_CancelReserveLms(1, rec.m_strCalleePhone, 8002, 900, &detail), 0);
    // Only 8002 was named in the cancel request, yet 8001 is gone as well, because short messages
    // are cancelled by group.
    EXPECT_EQ(m_svc->BlockReserve().Tellane_GetReserveLms(1, 8001, &rec), -1);
    EXPECT_EQ(m_svc->BlockReserve().Tellane_CancelReserveLms(1, "0212345678", 8002, 900, &detail),
              kReserveRequestFailed);
    EXPECT_EQ(detail, 404);

    // The cancelled member is gone from the service: the look-up that
    // follows a failed read answers, with nothing.
    CSmsLogTbData gone;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int nError = -1;
    EXPECT_EQ(m_svc->SmsRetrieval().Tellane_GetSms(8001, gone, &nError), 0);
    EXPECT_EQ(nError, 0);
    EXPECT_EQ(gone.m_llSmsLogNo, 0);
}

TEST_F(RecordsOnSimulator, AReservedLongMessageIsCancelledByItsNumberWithEitherOfItsNumbers)
{
    // No groupNo is sent for these, and the cancel call below passes 0 as the group, so each
    // message goes by its own number.
    for (const char *no : {"8011", "8012"}) {
        Json::Value body(Json::objectValue);
        body["smsNo"] = no;
        body["kind"] = 6;
        body["type"] = 2;
        body["caller"] = "0212345678";
        body["callee"] = std::string("0103333") + no;
        body["reserve"] = "2026-12-24 09:00:00";
        Admin("add-message", body);
    }
    int detail = 0;
    for (const auto &[no, useCallee] : {std::pair{8011, true}, {8012, false}}) {
        CSmsLogTbData rec;
        ASSERT_EQ(m_svc->BlockReserve().Tellane_GetReserveLms(2, no, &rec), 0);
        const std::string number = useCallee ? rec.m_strCalleePhone : rec.m_strCallerPhone;
        EXPECT_EQ(m_svc->BlockReserve().Tellane_CancelReserveLms(2, number, no, 0, &detail), 0) << number;
        EXPECT_EQ(m_svc->BlockReserve().Tellane_GetReserveLms(2, no, &rec), -1);
    }
}

TEST_F(RecordsOnSimulator, MessageTimeAndPeerRulesOfTheSingleAndThePageReads)
{
    // A number in a personal and a shared entry; another known only to the
    // call history, as the tail of a longer number.
    CAddressTbData shared;
    shared.m_nAgType = 2;
    shared.m_llArNo = 3;
    shared.m_strArName = "공유";
    shared.m_strMobilePhone = "01055556666";
    // Same number and entry number as the shared one, with a different kind and name. The shared
    // entry is stored first, so a read that took the first stored row would give 공유 instead of the
    // expected 개인.
    CAddressTbData personal = shared;
    personal.m_nAgType = 1;
    personal.m_strArName = "개인";
    ASSERT_EQ(m_prog.db.Address_Add(shared), DBRET_OK);
    ASSERT_EQ(m_prog.db.Address_Add(personal), DBRET_OK);
    CCallLogTbData call;
    call.m_llCallLogNo = 6001;
    call.m_nCallDirect = 2;
    call.m_strCallTime = "2026-11-30 09:00:00";
    call.m_strCallerPhone = "0311234567";
    call.m_strCalleePhone = "0212345678";
    call.m_strPeerName = "거래처";
    ASSERT_EQ(m_prog.db.CallLog_Add(call), DBRET_OK);
    // A sent message the program stored earlier with its scheduled time.
    CSmsLogTbData stored;
    stored.m_llSmsLogNo = 8104;
    stored.m_nSmsDirect = 1;
    stored.m_strSmsTime = "2026-12-01 09:00:00";
    stored.m_strReserveTime = "2026-12-01 09:00:00";
    stored.m_strCallerPhone = "0212345678";
    stored.m_strCalleePhone = "01077778888";
    ASSERT_EQ(m_prog.db.SmsLog_Add(stored), DBRET_OK);

    struct Case {
        const char *name;
        const char *smsNo;
        int kind;
        const char *caller;
        const char *callee;
        const char *date;
        const char *reserve;
        // The single read (rules A), then the page read (rules B).
        const char *peerA, *timeA, *reserveA;
        const char *peerB, *timeB, *reserveB;
    };
    // The single read names the peer of received messages, from the books or else from the call
    // history, and leaves it empty for the two sent ones. It fills an empty reserve time with the
    // message time. The page read names peers from the books in both directions but not from the
    // history, leaves the scheduled message 8103 without a reserve time, and for 8104 keeps the
    // 09:00 stored locally over the 10:03 of the service.
    const Case cases[] = {
        {"received, in two books", "8101", 3, "01055556666", "0212345678", "2026-12-01 10:00:00", "", "개인",
         "2026-12-01 10:00:00", "2026-12-01 10:00:00", "개인", "2026-12-01 10:00:00", "2026-12-01 10:00:00"},
        {"received, only in the history", "8102", 3, "1234567", "0212345678", "2026-12-01 10:01:00", "", "거래처",
         "2026-12-01 10:01:00", "2026-12-01 10:01:00", "", "2026-12-01 10:01:00", "2026-12-01 10:01:00"},
        {"scheduled without reserve", "8103", 6, "0212345678", "01055556666", "2026-12-01 10:02:00", "", "",
         "2026-12-01 10:02:00", "2026-12-01 10:02:00", "개인", "2026-12-01 10:02:00", ""},
        {"sent, stored with a scheduled time", "8104", 2, "0212345678", "01077778888", "2026-12-01 10:03:00", "", "",
         "2026-12-01 10:03:00", "2026-12-01 10:03:00", "", "2026-12-01 09:00:00", "2026-12-01 09:00:00"},
    };
    for (const Case &c : cases) {
        Json::Value body(Json::objectValue);
        body["smsNo"] = c.smsNo;
        body["kind"] = c.kind;
        body["caller"] = c.caller;
        body["callee"] = c.callee;
        body["time"] = c.date;
        body["reserve"] = c.reserve;
        body["message"] = c.name;
        Admin("add-message", body);
    }

    CSmsLogTbDataList page;
    ASSERT_EQ(m_svc->SmsRetrieval().Tellane_GetSmsList(1, 0, 10, page), 0);
    // The four messages fit on one page of ten. 8104 leads by its 10:03 at the service, although
    // the page read shows it with the stored 09:00.
    ASSERT_EQ(page.GetCount(), 4);
    // Newest first.
    EXPECT_EQ(page.m_listData.front()->m_llSmsLogNo, 8104);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CSmsLogTbData single;
        ASSERT_EQ(m_svc->SmsRetrieval().Tellane_GetSms(std::stoll(c.smsNo), single), 0);
        EXPECT_EQ(single.m_strPeerName, c.peerA);
        EXPECT_EQ(single.m_strSmsTime, c.timeA);
        EXPECT_EQ(single.m_strReserveTime, c.reserveA);
        // Points into page, which outlives it; stays null if the page lacks the message, and the
        // assertion then stops the test.
        const CSmsLogTbData *fromPage = nullptr;
        for (const auto &rec : page.m_listData)
            if (rec->m_llSmsLogNo == std::stoll(c.smsNo))
                fromPage = rec.get();
        ASSERT_NE(fromPage, nullptr);
        EXPECT_EQ(fromPage->m_strPeerName, c.peerB);
        EXPECT_EQ(fromPage->m_strSmsTime, c.timeB);
        EXPECT_EQ(fromPage->m_strReserveTime, c.reserveB);
        // Kind 3 is a received message, direction 2; kinds 2 and 6 are sent or scheduled,
        // direction 1.
        EXPECT_EQ(fromPage->m_nSmsDirect, c.kind == 3 ? 2 : 1);
    }

    // An empty page and an unknown message leave list and record as they were.
    CSmsLogTbDataList empty;
    EXPECT_EQ(m_svc->SmsRetrieval().Tellane_GetSmsList(5, 0, 10, empty), 0);
    EXPECT_TRUE(empty.IsEmpty());
    CSmsLogTbData untouched;
    // A marker that would be lost if the read cleared or filled the record without finding the
    // message.
    untouched.m_strMessage = "mine";
    EXPECT_EQ(m_svc->SmsRetrieval().Tellane_GetSms(1, untouched), 0);
    EXPECT_EQ(untouched.m_strMessage, "mine");
}

} // namespace
