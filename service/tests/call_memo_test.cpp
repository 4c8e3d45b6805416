// Call-memo synchronisation and the memo requests: the batch after a burst,
// the memo type from the program's own requests, what a remote change may
// touch, and that private memos stay local.
#include "call_log_test_util.h"

#include "CCallLogService.h"
#include "CCallMemoSync.h"
#include "HistoryRecords.h"
#include "ServiceUiIds.h"

namespace {

class CallMemos : public CallLogTest {
protected:
    // A SyncCallMemo event as the service sends it.
    void Event(int mode, int64_t memo, int64_t call, const std::string &caller, const std::string &callee,
               const std::string &title)
    {
        FireAndPump<&ITellaneEvents::OnSyncCallMemo>(mode, int16_t{2}, std::to_string(memo), std::to_string(call),
                                                     caller, callee, title, std::string("그룹"), std::string("진행"),
                                                     std::string("내용"), std::string("2026-01-01 10:00:00"),
                                                     std::string("2026-01-01 10:00:00"));
    }
    CCallMemoTbData Memo(int64_t no)
    {
        CCallMemoTbData memo;
        Db().CallMemo_Get(no, memo);
        return memo;
    }
    size_t Count(const std::string &text)
    {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    // Calls of the memo methods that would reach the service.
    size_t ServiceMemoCalls()
    {
        return m_fake.CallsOf(tellane_method::NewCallMemo).size() +
               m_fake.CallsOf(tellane_method::EditCallMemo).size() +
               m_fake.CallsOf(tellane_method::DelCallMemo).size() + m_fake.CallsOf(tellane_method::GetCallMemo).size();
    }
};

TEST_F(CallMemos, ABurstOfEventsIsAppliedInOneBatchAfterTheLastOne)
{
    // Events at 0, 400 and 800 ms; each restarts the one-shot timer.
    int dueAt = -1;
    for (int at : {0, 400, 800}) {
        ASSERT_EQ(Db().CallLog_Add(StoredCall(at + 1, "2026-01-01 09:00:00", "01066660000", "0212345678")), DBRET_OK);
        Event(0, 600 + at, at + 1, "01066660000", "0212345678", "메모");
        ASSERT_FALSE(m_ui.timersSet.empty());
        EXPECT_EQ(m_ui.timersSet.back(), std::make_pair(TIMER_SYNC_CALLMEMO, kSyncCallMemoDelayMs));
        dueAt = at + m_ui.timersSet.back().second;
        EXPECT_EQ(Memo(600 + at).m_llCallMemoNo, 0) << "nothing is applied before the timer";
    }
    EXPECT_EQ(dueAt, 1300);
    const size_t batchesBefore = Count("BeginTransaction() strWhere=CHalvickDlg::CallMemo_SyncData_BatchProcess()");
    const size_t beginsBefore = Count("BeginTransaction() strWhere=");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    EXPECT_EQ(Count("BeginTransaction() strWhere=CHalvickDlg::CallMemo_SyncData_BatchProcess()"), batchesBefore + 1);
    EXPECT_EQ(Count("BeginTransaction() strWhere="), beginsBefore + 1);
    for (int at : {0, 400, 800})
        EXPECT_EQ(Memo(600 + at).m_nMemoType, 2);
    EXPECT_EQ(CallLog().MemoSync().QueuedCount(), 0u);
}

TEST_F(CallMemos, ASharedMemoNamesTheOtherPartyWhateverNumberTheServiceGivesTheLine)
{
    struct Case {
        int64_t memo;
        std::string caller, callee;
        std::string peer, title;
    };
    const Case cases[] = {
        {801, "01098765432", "07045671001", "01098765432", "010-9876-5432"}, // incoming, the operator number
        {802, "07045671001", "01098765433", "01098765433", "010-9876-5433"}, // outgoing, the operator number
        {803, "01098765434", "0212345678", "01098765434", "010-9876-5434"},  // incoming, the own number
        {804, "01098765435", "0299999999", "01098765435", "010-9876-5435"},  // no line: the caller
    };
    for (const Case &c : cases)
        Event(0, c.memo, 900 + c.memo, c.caller, c.callee, "메모");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    for (const Case &c : cases) {
        EXPECT_EQ(Memo(c.memo).m_strPeerPhone, c.peer) << c.memo;
        EXPECT_EQ(Memo(c.memo).m_strCallTitle, c.title) << c.memo;
    }

    // The same memos read as a list (the download of every shared memo).
    m_fake.Script(tellane_method::GetCallMemoList,
                  TellaneValue::List({MemoObject(811, 1, "01098765432", "07045671001", "목록"),
                                      MemoObject(812, 2, "07045671001", "01098765433", "목록")}));
    CCallMemoTbDataList list;
    int detail = -1;
    ASSERT_EQ(CallLog().Tellane_GetCallMemoList(2, 0, 10, list, &detail), 0);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.m_listData.front()->m_strPeerPhone, "01098765432");
    EXPECT_EQ(list.m_listData.front()->m_strCallTitle, "010-9876-5432");
    EXPECT_EQ(list.m_listData.back()->m_strPeerPhone, "01098765433");
}

TEST_F(CallMemos, TheMemoTypeComesFromTheProgramsOwnRequestsElseShared)
{
    ASSERT_EQ(Db().CallLog_Add(StoredCall(61, "2026-01-01 09:00:00", "01066660001", "0212345678")), DBRET_OK);
    m_fake.Script(tellane_method::NewCallMemo, TellaneValue::Text("7001"));
    int64_t newNo = 0;
    int detail = -1;
    ASSERT_EQ(CallLog().Tellane_NewCallMemo(2, 61, "제목", "", "", "", &newNo, &detail), 0);
    EXPECT_EQ(newNo, 7001);
    // The request entry of call 61 (type 2) is taken by the first add.
    CallLog().MemoSync().AddRequests()[61] = 5; // a type only the entry could give
    Event(0, 7001, 61, "01066660001", "0212345678", "제목");
    Event(0, 7002, 62, "01066660002", "0212345678", "남의 것");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    EXPECT_EQ(Memo(7001).m_nMemoType, 5);
    EXPECT_EQ(Memo(7002).m_nMemoType, 2);
    EXPECT_TRUE(CallLog().MemoSync().AddRequests().empty());
}

TEST_F(CallMemos, ARemoteAddKeepsTheCallsEarlierMemoAndNamesThePeer)
{
    CCallLogTbData call = StoredCall(63, "2026-01-01 09:00:00", "0212345678", "01066660003", 2);
    call.m_strPeerName = "상대";
    ASSERT_EQ(Db().CallLog_Add(call), DBRET_OK);
    CCallMemoTbData old;
    old.m_strUserID = "demo01";
    old.m_llCallMemoNo = 3;
    old.m_nMemoType = 2;
    old.m_llCallLogNo = 63;
    ASSERT_EQ(Db().CallMemo_Add(old), DBRET_OK);
    ASSERT_EQ(Db().CallLog_Mod_CallMemoNo(63, 3), DBRET_OK);

    // Outgoing call: the caller is the user's own line.
    ASSERT_EQ(Db().CallMemoProgress_Set(63, 2), DBRET_OK);
    Event(0, 7, 63, "0212345678", "01066660003", "새 메모");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    // The service keeps both memos of the call, and so does the local copy.
    EXPECT_EQ(Memo(3).m_llCallMemoNo, 3);
    EXPECT_EQ(Memo(7).m_strPeerPhone, "01066660003");
    EXPECT_EQ(Memo(7).m_strCallTitle, "상대\r\n(010-6666-0003)");
    CCallLogTbData after;
    Db().CallLog_Get(63, after);
    EXPECT_EQ(after.m_llCallMemoNo, 7);
    EXPECT_EQ(m_fake.CallsOf(tellane_method::DelCallMemo).size(), 0u);
    EXPECT_EQ(Memo(3).m_nProgress, 2);

    // The newer memo deleted: the call names the one left and keeps its
    // progress; the last one deleted: neither.
    Event(2, 7, 63, "0212345678", "01066660003", "새 메모");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    EXPECT_EQ(Memo(7).m_llCallMemoNo, 0);
    Db().CallLog_Get(63, after);
    EXPECT_EQ(after.m_llCallMemoNo, 3);
    EXPECT_EQ(Memo(3).m_nProgress, 2);
    Event(2, 3, 63, "0212345678", "01066660003", "");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    Db().CallLog_Get(63, after);
    EXPECT_EQ(after.m_llCallMemoNo, 0);
    CCallMemoTbData progress;
    progress.m_llCallLogNo = 63;
    Db().CallMemoProgress_Get(progress);
    EXPECT_EQ(progress.m_nProgress, 0);

    // A modify for a memo that is not stored stays unapplied, silently.
    Event(1, 99, 63, "0212345678", "01066660003", "없는 메모");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    EXPECT_EQ(Memo(99).m_llCallMemoNo, 0);
    EXPECT_TRUE(m_ui.boxes.empty());

    // A malformed event is skipped with a WARN.
    Event(0, 0, 63, "0212345678", "01066660003", "번호 없음");
    EXPECT_EQ(CallLog().MemoSync().QueuedCount(), 0u);
    EXPECT_EQ(Count("[WARN] CHalvickDlg::OnEvent_Tellane_SyncCallMemo()"), 1u);
}

TEST_F(CallMemos, TwelveSharedMemosAskedOnOneCallAreEachKeptOnce)
{
    // Twelve memos asked for on one call before the first one's report:
    // their reports find one request entry of the call between them.
    ASSERT_EQ(Db().CallLog_Add(StoredCall(64, "2026-01-01 09:00:00", "01066660004", "0212345678")), DBRET_OK);
    for (int i = 1; i <= 12; ++i) {
        m_fake.Script(tellane_method::NewCallMemo, TellaneValue::Text(std::to_string(100 + i)));
        int64_t newNo = 0;
        int detail = -1;
        ASSERT_EQ(CallLog().Tellane_NewCallMemo(2, 64, "메모", "", "", "", &newNo, &detail), 0);
        ASSERT_EQ(newNo, 100 + i);
    }
    for (int i = 1; i <= 12; ++i)
        Event(0, 100 + i, 64, "01066660004", "0212345678", "메모");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    int nCount = -1;
    ASSERT_EQ(Db().GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE nCallLogNo = ?", {int64_t{64}}, &nCount),
              DBRET_OK);
    EXPECT_EQ(nCount, 12);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(Memo(100 + i).m_nMemoType, 2) << i;
    CCallLogTbData call;
    Db().CallLog_Get(64, call);
    EXPECT_EQ(call.m_llCallMemoNo, 112);
    EXPECT_EQ(m_fake.CallsOf(tellane_method::DelCallMemo).size(), 0u);

    // The same reports again (a page refresh writes the memos again): still
    // twelve.
    for (int i = 1; i <= 12; ++i)
        Event(0, 100 + i, 64, "01066660004", "0212345678", "메모");
    CallLog().MemoSync().CallMemo_SyncData_BatchProcess();
    ASSERT_EQ(Db().GetCount_ByQuery("SELECT COUNT(*) FROM CallMemo WHERE nCallLogNo = ?", {int64_t{64}}, &nCount),
              DBRET_OK);
    EXPECT_EQ(nCount, 12);
}

TEST_F(CallMemos, ANewSharedMemoTakesTheServicesNumberWholeOrIsRefused)
{
    struct Case {
        const char *answer;
        int result;
        int64_t number;
    };
    for (const Case c : {Case{"4294967296", 0, 4294967296}, Case{"0", -101, 0}, Case{"없음", -101, 0}}) {
        m_fake.Script(tellane_method::NewCallMemo, TellaneValue::Text(c.answer));
        int64_t newNo = -1;
        int detail = -1;
        EXPECT_EQ(CallLog().Tellane_NewCallMemo(2, 70, "제목", "", "", "", &newNo, &detail), c.result) << c.answer;
        EXPECT_EQ(newNo, c.number) << c.answer;
        EXPECT_EQ(detail, 0) << c.answer;
        // A refused request leaves no entry behind.
        EXPECT_EQ(CallLog().MemoSync().AddRequests().count(70), c.result == 0 ? 1u : 0u) << c.answer;
    }
}

// A new shared memo whose request the link's loss cut may have been stored
// by the service: it is not asked for again before the shared memos were
// read again, and then it edits the memo the first request made instead of
// making a second one; where the first made none, it is made anew.
TEST_F(CallMemos, ANewSharedMemoCutByTheLinksLossIsNeverMadeTwice)
{
    struct Case {
        const char *name;
        int64_t call;
        int64_t madeByTheCut; // what the read-again found (0: nothing)
        size_t newRequests;   // NewCallMemo requests in all
        size_t edits;
    };
    const Case cases[] = {
        {"stored by the cut request", 71, 7101, 1, 1},
        {"lost with the link", 72, 0, 2, 0},
    };
    for (const Case &c : cases) {
        m_fake.ClearCalls();
        ASSERT_EQ(Db().CallLog_Add(StoredCall(c.call, "2026-01-01 09:00:00", "01066660071", "0212345678")), DBRET_OK);
        m_fake.ScriptLinkDown(tellane_method::NewCallMemo);
        int64_t newNo = -1;
        int detail = 0;
        EXPECT_EQ(CallLog().Tellane_NewCallMemo(2, c.call, "제목", "", "", "내용", &newNo, &detail), -101) << c.name;
        EXPECT_EQ(detail, kTellaneErrLinkDown) << c.name;
        EXPECT_TRUE(m_svc->Gaps().Has(SessionGap::CallMemos)) << c.name;

        // Saved again before the read: refused without a request.
        detail = 0;
        EXPECT_EQ(CallLog().Tellane_NewCallMemo(2, c.call, "제목", "", "", "내용", &newNo, &detail), -101) << c.name;
        EXPECT_EQ(detail, kTellaneErrLinkDown) << c.name;
        EXPECT_EQ(m_fake.CallsOf(tellane_method::NewCallMemo).size(), 1u) << c.name;

        // The shared memos read again once the link is back.
        if (c.madeByTheCut > 0) {
            CCallMemoTbData made;
            made.m_strUserID = "demo01";
            made.m_llCallMemoNo = c.madeByTheCut;
            made.m_nMemoType = 2;
            made.m_llCallLogNo = c.call;
            ASSERT_EQ(Db().CallMemo_Add(made), DBRET_OK);
            ASSERT_EQ(Db().CallLog_Mod_CallMemoNo(c.call, c.madeByTheCut), DBRET_OK);
        }
        m_svc->Gaps().Note(SessionGap::CallMemos, true);

        if (c.madeByTheCut > 0)
            m_fake.Script(tellane_method::EditCallMemo, TellaneValue::Number(200));
        else
            m_fake.Script(tellane_method::NewCallMemo, TellaneValue::Text("7201"));
        EXPECT_EQ(CallLog().Tellane_NewCallMemo(2, c.call, "제목", "", "", "내용", &newNo, &detail), 0) << c.name;
        EXPECT_EQ(newNo, c.madeByTheCut > 0 ? c.madeByTheCut : 7201) << c.name;
        EXPECT_EQ(m_fake.CallsOf(tellane_method::NewCallMemo).size(), c.newRequests) << c.name;
        EXPECT_EQ(m_fake.CallsOf(tellane_method::EditCallMemo).size(), c.edits) << c.name;
    }
}

TEST_F(CallMemos, EditAnswersAsTheServiceDecides)
{
    struct Case {
        int answer;
        int expected;
        int detail;
    };
    for (const Case c : {Case{200, 0, 0}, Case{0, 1, 0}, Case{409, -101, 409}}) {
        m_fake.Script(tellane_method::EditCallMemo, TellaneValue::Number(c.answer));
        int detail = -1;
        EXPECT_EQ(CallLog().Tellane_EditCallMemo(2, 8, "제목", "", "", "", &detail), c.expected) << c.answer;
        EXPECT_EQ(detail, c.detail) << c.answer;
        // Only an accepted request waits for its event.
        EXPECT_EQ(CallLog().MemoSync().EditRequests().count(8), c.answer == 200 ? 1u : 0u) << c.answer;
    }
}

TEST_F(CallMemos, DeletesAnswerAsTheServiceDecides)
{
    CCallMemoTbData shared;
    shared.m_strUserID = "demo01";
    shared.m_llCallMemoNo = 12;
    shared.m_nMemoType = 2;
    ASSERT_EQ(Db().CallMemo_Add(shared), DBRET_OK);
    m_fake.Script(tellane_method::DelCallMemo, TellaneValue::Number(0));
    EXPECT_EQ(CallLog().CallMemoDel(12), 0);
    EXPECT_EQ(Memo(12).m_llCallMemoNo, 0) << "the service had it no more: deleted here too";

    struct Case {
        const TellaneMethod *method;
        std::function<int(int *)> run;
    };
    const Case cases[] = {
        {&tellane_method::DelCall, [&](int *d) { return CallLog().Tellane_DelCall(5, d); }},
        {&tellane_method::DelRecord, [&](int *d) { return CallLog().Tellane_DelRecord(5, d); }},
        {&tellane_method::DelSms, [&](int *d) { return CallLog().Tellane_DelSms(5, d); }},
    };
    for (const Case &c : cases) {
        m_fake.Script(*c.method, TellaneValue::Number(0));
        int detail = -1;
        EXPECT_EQ(c.run(&detail), -101) << c.method->name;
        EXPECT_EQ(detail, 0) << c.method->name;
        m_fake.Script(*c.method, TellaneValue::Number(200));
        EXPECT_EQ(c.run(&detail), 0) << c.method->name;
    }
}

TEST_F(CallMemos, PrivateMemosNeverReachTheService)
{
    ASSERT_EQ(Db().CallLog_Add(StoredCall(64, "2026-01-01 09:00:00", "0212345678", "01066660004", 2)), DBRET_OK);
    int64_t newNo = 0;
    int detail = -1;
    ASSERT_EQ(CallLog().Tellane_NewCallMemo(1, 64, "개인", "", "", "비밀", &newNo, &detail), 0);
    EXPECT_GE(newNo, 500001);
    const CCallMemoTbData stored = Memo(newNo);
    EXPECT_EQ(stored.m_nMemoType, 1);
    EXPECT_EQ(stored.m_strPeerPhone, "01066660004");

    EXPECT_EQ(CallLog().Tellane_EditCallMemo(1, newNo, "바뀐 제목", "", "", "", &detail), 0);
    EXPECT_EQ(Memo(newNo).m_strMemoTitle, "바뀐 제목");
    EXPECT_EQ(CallLog().CallMemoDel(newNo), 0);
    EXPECT_EQ(Memo(newNo).m_llCallMemoNo, 0);
    EXPECT_EQ(ServiceMemoCalls(), 0u);
}

// A window that notes whether a transaction was open when a box came up.
class TransactionWatchUi : public FakeServiceUi {
public:
    explicit TransactionWatchUi(CQDBManager &db) : m_db(db) {}
    MsgBoxAnswer MessageBox(const std::string &text, const std::string &caption, MsgBoxKind kind) override
    {
        openDuringBox |= m_db.InTransaction();
        return FakeServiceUi::MessageBox(text, caption, kind);
    }
    bool openDuringBox = false;

private:
    CQDBManager &m_db;
};

class NoViews final : public ICallLogViews {
public:
    void CallMemoView_ReloadData() override { ++reloads; }
    void CallLogView_ReloadData() override {}
    void CallMemoInput_Show(int64_t, int64_t, const std::string &, const std::string &,
                            const CCallMemoTbData &) override
    {
    }
    int64_t CallMemoInput_GetCallMemoNo() override { return -1; }
    void CallMemoInput_Destroy() override {}
    void Progress_SetPos(int) override {}
    int reloads = 0;
};

TEST_F(CallMemos, AFailedAddIsReportedAfterTheBatchCommitsTheOthers)
{
    TransactionWatchUi ui(Db());
    NoViews views;
    CCallMemoSync sync(
        Db(), ui, [&]() -> ICallLogViews & { return views; }, m_prog.log,
        [](const std::string &a, const std::string &) { return a; });
    Db().Connection().execDML("CREATE TEMP TRIGGER refuse_memo_66 BEFORE INSERT ON CallMemo WHEN NEW.nCallMemoNo = 66 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    for (int64_t memo : {65, 66, 67})
        sync.OnEvent_Tellane_SyncCallMemo(0, 2, std::to_string(memo), "0", "01066660005", "0212345678", "제목", "", "",
                                          "", "", "");
    sync.CallMemo_SyncData_BatchProcess();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "통화메모 등록에 실패했습니다.\n통화메모 데이터 파일에 등록 실패.\n\n에러번호 = -100");
    EXPECT_FALSE(ui.openDuringBox);
    EXPECT_EQ(Memo(65).m_llCallMemoNo, 65);
    EXPECT_EQ(Memo(67).m_llCallMemoNo, 67);
    EXPECT_EQ(views.reloads, 1);
}

} // namespace

// A batch of many memos (a restore, the service's list) names each memo's
// number from the address book read once, and names it as the search of the
// book for one memo does: personal before shared before company, within a
// book the highest entry number, nobody for an unknown or withheld number.
TEST_F(CallMemos, ABatchNamesEveryNumberAsTheSearchOfTheBookDoes)
{
    AddAddress(3, 5, "회사", "01011110001");
    AddAddress(1, 2, "개인 둘", "", "01011110001");
    AddAddress(1, 9, "개인 아홉", "01011110001");
    AddAddress(2, 4, "공유", "01022220002");
    AddAddress(3, 8, "회사 여덟", "01033330003");
    AddAddress(3, 7, "회사 일곱", "", "01033330003");
    const struct {
        std::string number, name, title;
    } cases[] = {
        {"01011110001", "개인 아홉", "개인 아홉\r\n(010-1111-0001)"},
        {"01022220002", "공유", "공유\r\n(010-2222-0002)"},
        {"01033330003", "회사 여덟", "회사 여덟\r\n(010-3333-0003)"},
        {"01044440004", "", "010-4444-0004"},
        {"", "", ""},
    };
    const CAddressNamesByNumber names(Db());
    for (const auto &c : cases) {
        const std::unique_ptr<CAddressTbData> searched = FindAddressEntry(Db(), c.number);
        const CAddressNamesByNumber::Entry *batch = names.Find(c.number);
        EXPECT_EQ(searched ? searched->m_strArName : "", c.name) << c.number;
        EXPECT_EQ(batch ? batch->strArName : "", c.name) << c.number;
        if (searched && batch) {
            EXPECT_EQ(batch->nAgType, searched->m_nAgType) << c.number;
            EXPECT_EQ(batch->llArNo, searched->m_llArNo) << c.number;
        }
    }
    // Private memos added as a restore adds them, inside the batch.
    {
        const CCallMemoSync::CNamesForBatch batch(CallLog().MemoSync(), Db());
        int64_t no = 900;
        for (const auto &c : cases)
            CallLog().MemoSync().Event_Tellane_SyncCallMemo_Add(1, std::to_string(++no), "0", c.number, "", "제목",
                                                                "", "진행", "내용", "2026-01-01 10:00:00",
                                                                "2026-01-01 10:00:00", false);
    }
    int64_t no = 900;
    for (const auto &c : cases)
        EXPECT_EQ(Memo(++no).m_strCallTitle, c.title) << c.number;
}
