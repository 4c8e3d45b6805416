// The history downloads over the scripted control: what each keeps, replaces
// and caps, and that a failed fetch leaves the earlier history whole.
#include "call_log_test_util.h"
#include "write_lock_held.h"

namespace {

// Each test scripts the control's answers on m_fake, runs one or more downloads through CallLog(),
// then reads the tables back through Db(). The helpers give the tests a common start of three
// calls and reduce the call table to a sorted list of numbers, so one comparison shows both what
// was lost and what was added.
class CallLogDownloads : public CallLogTest {
protected:
    // ASSERT_EQ returns only from the function it stands in, so this helper must return void. A
    // failed insert marks the test as failed, but the calling test still runs on.
    void StoreLocalHistory()
    {
        CCallLogTbData recorded = StoredCall(1, "2025-12-01 09:00:00", "01011110001", "0212345678");
        // The recording flag sets call 1 apart from calls 2 and 3: it is the one that outlives a
        // full replacement.
        recorded.m_bIsRecordFile = 1;
        ASSERT_EQ(Db().CallLog_Add(recorded), DBRET_OK);
        ASSERT_EQ(Db().CallLog_Add(StoredCall(2, "2025-12-01 10:00:00", "01011110002", "0212345678")), DBRET_OK);
        ASSERT_EQ(Db().CallLog_Add(StoredCall(3, "2025-12-01 11:00:00", "0212345678", "01011110003", 2)), DBRET_OK);
    }
    std::vector<int64_t> StoredCallNumbers()
    {
        CCallLogTbDataList list;
        // An empty filter and no order bring back the rows in whatever order the engine gives,
        // hence the sort before they are compared.
        Db().CallLog_Search({}, CQDBManager::CallLogOrder::None, list);
        std::vector<int64_t> numbers;
        for (const auto &rec : list.m_listData)
            numbers.push_back(rec->m_llCallLogNo);
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
};

TEST_F(CallLogDownloads, AFullCallDownloadReplacesTheKindButKeepsRecordedCalls)
{
    StoreLocalHistory();
    m_fake.Script(tellane_method::GetCallCount, TellaneValue::Number(2));
    m_fake.Script(tellane_method::GetCallList,
                  TellaneValue::List({CallObject(10, "2026-01-02 09:00:00", "01022220000", "0212345678", 3),
                                      CallObject(11, "2026-01-01 09:00:00", "01022220001", "0212345678", 4)}));
    CallLog().Download_CallLogAll(1);
    // Argument 1 covers more than one kind of call: call 3, stored with kind 2, goes together with
    // call 2. Call 1 stays for its recording, and 10 and 11 come from the list.
    EXPECT_EQ(StoredCallNumbers(), (std::vector<int64_t>{1, 10, 11}));

    // Another kind: only that kind goes.
    ASSERT_EQ(Db().CallLog_Add(StoredCall(3, "2025-12-01 11:00:00", "0212345678", "01011110003", 2)), DBRET_OK);
    // A count of zero is a valid answer, not a failure, so the deletion still takes place: call 3
    // goes with nothing to replace it, while 10 and 11, of kinds 3 and 4, are left alone.
    m_fake.Script(tellane_method::GetCallCount, TellaneValue::Number(0));
    CallLog().Download_CallLogAll(2);
    EXPECT_EQ(StoredCallNumbers(), (std::vector<int64_t>{1, 10, 11}));
}

TEST_F(CallLogDownloads, ACountAboveTheLimitIsCappedAndLogged)
{
    // Starts at a value no request would carry, so a source that was never asked cannot pass for a
    // capped one.
    int requested = -1;
    // Stands in for the message list fetch: it notes the count asked for, leaves the list empty
    // and reports 0 for both result and detail. It holds requested by reference, so it may run
    // only while this test body does.
    CallLog().SetSmsListSource([&](int, int, int nCount, CSmsLogTbDataList &, int *detail) {
        requested = nCount;
        *detail = 0;
        return 0;
    });
    m_fake.SetDefault(tellane_method::GetCallCount, TellaneValue::Number(45000));
    m_fake.SetDefault(tellane_method::GetSmsCount, TellaneValue::Number(45000));

    CallLog().Download_CallLogAll(1);
    const auto calls = m_fake.CallsOf(tellane_method::GetCallList);
    ASSERT_EQ(calls.size(), 1u);
    // The third argument of the list request is its count. The control reports 45000 calls, and
    // the request must ask for 30000.
    EXPECT_EQ(std::get<int32_t>(calls[0].args[2]), 30000);
    // The text is matched literally, limit included, so a change to the wording or to the limit
    // has to be made here as well.
    EXPECT_NE(Log().find("CHalvickDlg::Download_CallLogAll() 통화내역 관리 개수 제한 초과. 30000 개만 조회 요청."),
              std::string::npos);

    CallLog().Download_SmsLogAll(1);
    EXPECT_EQ(requested, 30000);
    EXPECT_NE(Log().find("CHalvickDlg::Download_SmsLogAll() 문자내역 관리 개수 제한 초과. 30000 개만 조회 요청."),
              std::string::npos);
    CallLog().Download_SmsLog(2, 45000);
    EXPECT_EQ(requested, 30000);
    // The newest calls pass their count unchanged.
    CallLog().Download_CallLog(2, 45000);
    // The capped request from the full download is in the same record, so back() picks out the one
    // just made.
    EXPECT_EQ(std::get<int32_t>(m_fake.CallsOf(tellane_method::GetCallList).back().args[2]), 45000);
}

TEST_F(CallLogDownloads, AFailedFetchLeavesTheEarlierHistoryWhole)
{
    // One way for a fetch to fail: the script sets up the answers just before the download, and
    // the label names the case when an expectation fails.
    struct Case {
        const char *label;
        std::function<void(CTellaneFake &)> script;
    };
    const Case cases[] = {
        {"count unreachable", [](CTellaneFake &f) { f.ScriptLinkDown(tellane_method::GetCallCount); }},
        {"list unreachable",
         [](CTellaneFake &f) {
             // The count has to succeed here, so that the failure being tested is that of the
             // list.
             f.Script(tellane_method::GetCallCount, TellaneValue::Number(5));
             f.ScriptLinkDown(tellane_method::GetCallList);
         }},
        {"list malformed",
         [](CTellaneFake &f) {
             f.Script(tellane_method::GetCallCount, TellaneValue::Number(5));
             f.Script(tellane_method::GetCallList, TellaneValue::Text("not a list"));
         }},
    };
    // Stored once for all cases: each must leave calls 1, 2 and 3 as they were, which is also the
    // start the next case needs.
    StoreLocalHistory();
    for (const Case &c : cases) {
        c.script(m_fake);
        CallLog().Download_CallLogAll(1);
        EXPECT_EQ(StoredCallNumbers(), (std::vector<int64_t>{1, 2, 3})) << c.label;
        // A transaction left open by a failed download would carry over into the next case and its
        // writes.
        EXPECT_FALSE(Db().InTransaction()) << c.label;
    }

    // Messages: a message page that cannot be read keeps them too.
    CSmsLogTbData sms;
    sms.m_strUserID = "demo01";
    sms.m_llSmsLogNo = 5;
    sms.m_strSmsTime = "2026-01-01 09:00:00";
    sms.m_nSmsKind = 3;
    ASSERT_EQ(Db().SmsLog_Add(sms), DBRET_OK);
    const Case smsCases[] = {
        {"message list unreachable", [](CTellaneFake &f) { f.ScriptLinkDown(tellane_method::GetSmsList); }},
        {"message list malformed",
         [](CTellaneFake &f) { f.Script(tellane_method::GetSmsList, TellaneValue::Text("not a list")); }},
    };
    for (const Case &c : smsCases) {
        // The message cases script only the list, so the count is given anew on each pass.
        m_fake.Script(tellane_method::GetSmsCount, TellaneValue::Number(3));
        c.script(m_fake);
        CallLog().Download_SmsLogAll(1);
        EXPECT_EQ(CountRows("SmsLog"), 1) << c.label;
        EXPECT_FALSE(Db().InTransaction()) << c.label;
    }
}

// While another connection holds the data file's write lock past the busy
// wait, a download's batch cannot begin; the lock is let go right after.
// The whole replacement keeps the earlier history (its deletion does not
// run on its own), the newest calls are not stored a row at a time, and
// both stay owed (false) to be read again.
TEST_F(CallLogDownloads, ADownloadWhoseBatchCannotBeginKeepsTheHistoryAndStaysOwed)
{
    StoreLocalHistory();
    // Defaults rather than single scripted answers, because three downloads draw on them: the two
    // that are refused and the one that succeeds at the end.
    m_fake.SetDefault(tellane_method::GetCallCount, TellaneValue::Number(2));
    m_fake.SetDefault(tellane_method::GetCallList,
                      TellaneValue::List({CallObject(10, "2026-01-02 09:00:00", "01022220000", "0212345678", 3),
                                          CallObject(11, "2026-01-01 09:00:00", "01022220001", "0212345678", 3)}));
    for (const bool bWhole : {true, false}) {
        // Built anew on each pass, so its refusals are counted per download, and gone before the
        // final download below.
        CWriteLockHeldPastTheWait held(Db(), m_prog.folder + "Halvick.dat");
        EXPECT_FALSE(bWhole ? CallLog().Download_CallLogAll(1) : CallLog().Download_CallLog(1, 2)) << bWhole;
        EXPECT_EQ(held.Refusals(), 1) << bWhole;
        EXPECT_EQ(StoredCallNumbers(), (std::vector<int64_t>{1, 2, 3})) << bWhole;
        EXPECT_FALSE(Db().InTransaction()) << bWhole;
    }
    // The same answers now go through, which shows that the lock, and not the data, caused the two
    // false results. Calls 2 and 3 are replaced and the recorded call 1 stays.
    EXPECT_TRUE(CallLog().Download_CallLogAll(1));
    EXPECT_EQ(StoredCallNumbers(), (std::vector<int64_t>{1, 10, 11}));
}

TEST_F(CallLogDownloads, OfflineCallsUpdateTheStoredRowButNotItsRecording)
{
    CCallLogTbData stored = StoredCall(20, "2026-01-01 09:00:00", "01033330000", "0212345678", 3);
    // The recording fields get values that differ from blank ones, so an update that wrote the
    // whole row from the downloaded call would show.
    stored.m_strCallIdForRecord = "REC-20";
    stored.m_bIsRecordFile = 1;
    stored.m_nRecordFlag = 2;
    stored.m_nRecordUsed = 1;
    stored.m_nAiRecord = 0;
    ASSERT_EQ(Db().CallLog_Add(stored), DBRET_OK);
    // Call 20 comes back with a time five seconds later, kind 4 instead of 3 and result 202. Call
    // 21 is new and has an unreadable time.
    m_fake.Script(tellane_method::GetAbsenceCallList,
                  TellaneValue::List({CallObject(20, "2026-01-01 09:00:05", "01033330000", "0212345678", 4, 202),
                                      CallObject(21, "bad time", "01033330001", "0212345678", 4, 202)}));
    CallLog().Download_CallLogOffline();

    CCallLogTbData after;
    ASSERT_EQ(Db().CallLog_Get(20, after), DBRET_OK);
    EXPECT_EQ(after.m_nCallKind, 4);
    EXPECT_EQ(after.m_nCallResult, 202);
    // The first 19 characters are the date and time down to the second; whatever the engine stores
    // after them is ignored.
    EXPECT_EQ(after.m_strCallTime.substr(0, 19), "2026-01-01 09:00:05");
    EXPECT_EQ(after.m_strCallIdForRecord, "REC-20");
    EXPECT_EQ(after.m_bIsRecordFile, 1);
    EXPECT_EQ(after.m_nRecordFlag, 2);
    EXPECT_EQ(after.m_nRecordUsed, 1);
    // A time the engine cannot read is stored as the current time.
    CCallLogTbData badTime;
    ASSERT_EQ(Db().CallLog_Get(21, badTime), DBRET_OK);
    EXPECT_EQ(badTime.m_llCallLogNo, 21);
    // Only the century is checked, as the current time differs on every run. The length test comes
    // first: "bad time" stored as it stands has 8 characters, gives an empty string and fails.
    EXPECT_EQ(badTime.m_strCallTime.size() >= 19 ? badTime.m_strCallTime.substr(0, 2) : "", "20");
}

TEST_F(CallLogDownloads, OfflineMessagesGoToTheirTablesAndAStoredOneKeepsItsValues)
{
    CSmsLogTbData sms;
    sms.m_strUserID = "demo01";
    sms.m_llSmsLogNo = 31;
    sms.m_strSmsTime = "2026-01-01 09:00:00";
    sms.m_strMessage = "원래";
    sms.m_nSmsKind = 3;
    ASSERT_EQ(Db().SmsLog_Add(sms), DBRET_OK);
    // Message 31 is already stored with another text, 32 is new, and 33 differs by its last
    // argument, 1, which sends it to the blocked table.
    m_fake.Script(tellane_method::GetAbsenceSmsList,
                  TellaneValue::List({SmsObject(31, "2026-01-01 09:00:00", "01044440000", "0212345678", "바뀜"),
                                      SmsObject(32, "2026-01-01 09:01:00", "01044440001", "0212345678", "새것"),
                                      SmsObject(33, "2026-01-01 09:02:00", "01044440002", "0212345678", "광고", 1)}));
    CallLog().Download_SmsLogOffline();
    CSmsLogTbData kept;
    ASSERT_EQ(Db().SmsLog_Get(31, kept), DBRET_OK);
    // Unlike a missed call, which updates its stored row, a message already stored keeps its old
    // text.
    EXPECT_EQ(kept.m_strMessage, "원래");
    // Messages 31 and 32 are here; 33 is counted in SmsBlockedLog alone.
    EXPECT_EQ(CountRows("SmsLog"), 2);
    EXPECT_EQ(CountRows("SmsBlockedLog"), 1);
}

TEST_F(CallLogDownloads, ASharedMemoNamesItsCallOnlyWhenItIsStored)
{
    ASSERT_EQ(Db().CallLog_Add(StoredCall(50, "2026-01-01 09:00:00", "01055550000", "0212345678")), DBRET_OK);
    ASSERT_EQ(Db().CallLog_Add(StoredCall(51, "2026-01-01 09:01:00", "01055550001", "0212345678")), DBRET_OK);
    ASSERT_EQ(Db().CallLog_Add(StoredCall(52, "2026-01-01 09:02:00", "01055550002", "0212345678")), DBRET_OK);
    // The engine refuses memo 9.
    Db().Connection().execDML("CREATE TEMP TRIGGER refuse_memo_9 BEFORE INSERT ON CallMemo WHEN NEW.nCallMemoNo = 9 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    m_fake.Script(tellane_method::GetCallMemoCount, TellaneValue::Number(3));
    // Two entries share number 8 but name different calls, 50 and 51, and the third is the one the
    // trigger refuses.
    m_fake.Script(tellane_method::GetCallMemoList,
                  TellaneValue::List({MemoObject(8, 50, "01055550000", "0212345678", "첫째"),
                                      MemoObject(8, 51, "01055550001", "0212345678", "같은 번호"),
                                      MemoObject(9, 52, "01055550002", "0212345678", "거부됨")}));
    CallLog().Download_CallMemoAll_Public();
    struct Case {
        int64_t call;
        int64_t memo;
    };
    // The second memo 8 is already stored (-91): it still names its call.
    for (const Case c : {Case{50, 8}, Case{51, 8}, Case{52, 0}}) {
        CCallLogTbData call;
        ASSERT_EQ(Db().CallLog_Get(c.call, call), DBRET_OK);
        EXPECT_EQ(call.m_llCallMemoNo, c.memo) << c.call;
    }
    CCallMemoTbData memo;
    ASSERT_EQ(Db().CallMemo_Get(8, memo), DBRET_OK);
    // The phone number is that of the first memo 8, so the second one did not overwrite it.
    EXPECT_EQ(memo.m_strPeerPhone, "01055550000");
    EXPECT_EQ(memo.m_nMemoType, 2);
}

// A whole history is tens of thousands of records: the main window repaints
// between them while they are made into rows.
TEST_F(CallLogDownloads, TheWindowsRepaintBetweenTheRecordsOfADownload)
{
    constexpr int kRecords = 40;
    // One download with its list method and a maker of records for it, so that the same loop can
    // check all four.
    struct Case {
        const char *name;
        const TellaneMethod &method;
        std::function<HVDObject(int)> record;
        std::function<void(CCallLogService &)> download;
    };
    const Case cases[] = {
        {"the whole call history", tellane_method::GetCallList,
         [](int i) { return CallObject(100 + i, "2026-01-02 09:00:00", "01022220000", "0212345678", 3); },
         [](CCallLogService &s) { s.Download_CallLogAll(1); }},
        {"the calls missed while away", tellane_method::GetAbsenceCallList,
         [](int i) { return CallObject(200 + i, "2026-01-02 09:00:00", "01022220000", "0212345678", 4, 202); },
         [](CCallLogService &s) { s.Download_CallLogOffline(); }},
        {"the messages received while away", tellane_method::GetAbsenceSmsList,
         [](int i) { return SmsObject(300 + i, "2026-01-02 09:00:00", "01044440000", "0212345678", "안녕하세요"); },
         [](CCallLogService &s) { s.Download_SmsLogOffline(); }},
        {"the shared memos", tellane_method::GetCallMemoList,
         [](int i) { return MemoObject(400 + i, 500 + i, "01055550000", "0212345678", "메모"); },
         [](CCallLogService &s) { s.Download_CallMemoAll_Public(); }},
    };
    // The offline downloads are scripted with a list alone; the call history and the shared memos
    // also ask for a count, which matches the list length here.
    m_fake.SetDefault(tellane_method::GetCallCount, TellaneValue::Number(kRecords));
    m_fake.SetDefault(tellane_method::GetCallMemoCount, TellaneValue::Number(kRecords));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HVDObject> records;
        for (int i = 0; i < kRecords; ++i)
            records.push_back(c.record(i));
        m_fake.Script(c.method, TellaneValue::List(records));
        // Reset right before the download, so that repaints from earlier cases do not count
        // towards this one.
        m_ui.paces = 0;
        c.download(CallLog());
        // A lower bound, since repaints outside the record loop are allowed too: 40 records need
        // at least 40.
        EXPECT_GE(m_ui.paces, kRecords);
    }
}

} // namespace
