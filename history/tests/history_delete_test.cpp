// Deleting calls and messages: the service first, then here; recordings only
// where the line allows it; a failed detail request never deletes.
#include "history_delete.h"
#include "period_delete.h"

#include "daily_log.h"
#include "db_fixture.h"
#include "deletes_under_way.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kLine[] = "0211110000";
constexpr char kOtherLine[] = "0222220000";

class FakeDeleteService final : public IHistoryDeleteService {
public:
    int GetCall(int64_t no, CCallLogTbData &detail) override
    {
        requests.push_back("GetCall " + std::to_string(no));
        if (failedDetails.count(no))
            return -1;
        if (unknownCalls.count(no))
            return 0;
        detail.m_llCallLogNo = no;
        detail.m_bIsRecordFile = recorded.count(no) ? 1 : 0;
        return 0;
    }
    int DelCall(int64_t no) override
    {
        requests.push_back("DelCall " + std::to_string(no));
        if (onServiceDelete)
            onServiceDelete();
        return refusedCalls.count(no) ? -101 : 0;
    }
    int DelRecord(int64_t no) override
    {
        requests.push_back("DelRecord " + std::to_string(no));
        return refusedRecords.count(no) ? -101 : 0;
    }
    int DelSms(int64_t no) override
    {
        requests.push_back("DelSms " + std::to_string(no));
        if (onServiceDelete)
            onServiceDelete();
        return refusedSms.count(no) ? -101 : 0;
    }
    int FindSms(int64_t no, bool &bHeld) override
    {
        requests.push_back("FindSms " + std::to_string(no));
        if (failedFinds.count(no))
            return -1001;
        bHeld = goneSms.count(no) == 0;
        return 0;
    }
    std::map<std::string, int> RecordSvcTypes() override { return svc; }
    std::map<std::string, int> RecordPermissions() override { return perm; }

    std::set<int64_t> failedDetails, unknownCalls, recorded, refusedCalls, refusedRecords, refusedSms;
    // Messages the service answers for as not held, or not at all.
    std::set<int64_t> goneSms, failedFinds;
    std::map<std::string, int> svc = {{kLine, 2000}, {kOtherLine, 0}};
    std::map<std::string, int> perm = {{kLine, 1}, {kOtherLine, 2}};
    std::vector<std::string> requests;
    // Called at every delete request, while the deletion runs.
    std::function<void()> onServiceDelete;
};

class HistoryDeleteTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "u1");
    }

    void AddCall(int64_t no, int direct, const std::string &time, const std::string &line, const std::string &peer,
                 int recordFile)
    {
        CCallLogTbData c;
        c.m_llCallLogNo = no;
        c.m_nCallDirect = direct;
        c.m_nCallKind = direct == 1 ? 2 : 3;
        c.m_strCallTime = time;
        c.m_strCallerPhone = direct == 1 ? line : peer;
        c.m_strCalleePhone = direct == 1 ? peer : line;
        c.m_bIsRecordFile = recordFile;
        ASSERT_EQ(m_db.CallLog_Add(c), 0);
    }

    // A received message of 2026-12-01.
    void AddSms(int64_t no)
    {
        CSmsLogTbData sms;
        sms.m_llSmsLogNo = no;
        sms.m_nSmsDirect = 2;
        sms.m_nSmsKind = 3;
        sms.m_strSmsTime = sms.m_strReserveTime = "2026-12-01 10:00:00";
        sms.m_strMessage = "문자";
        ASSERT_EQ(m_db.SmsLog_Add(sms), 0);
    }

    std::vector<int64_t> Stored()
    {
        CCallLogTbDataList list;
        m_db.CallLog_GetList_ByLogKind("", 0, "", 0, list);
        std::vector<int64_t> out;
        for (const auto &c : list.m_listData)
            out.push_back(c->m_llCallLogNo);
        std::sort(out.begin(), out.end());
        return out;
    }

    HistoryDeleteResult DeleteAll(const std::vector<int64_t> &numbers)
    {
        CCallLogTbDataList list;
        m_db.CallLog_GetList_ByLogKind("", 0, "", 0, list);
        std::vector<const CCallLogTbData *> chosen;
        for (const auto &c : list.m_listData) {
            if (std::find(numbers.begin(), numbers.end(), c->m_llCallLogNo) != numbers.end())
                chosen.push_back(c.get());
        }
        CHistoryDeleter deleter(m_service, m_db, m_log);
        return deleter.DeleteCalls(chosen, "test", {});
    }

    CQDBManager m_db;
    CDailyLog m_log{"", "HistoryTestLog"};
    FakeDeleteService m_service;
};

} // namespace

TEST_F(HistoryDeleteTest, ARecordedCallOnALineWithoutDeletePermissionStays)
{
    AddCall(1, 2, "2026-12-01 10:00:00", kLine, "01012345678", 0);
    AddCall(2, 2, "2026-12-01 11:00:00", kLine, "01012345678", 1);
    AddCall(3, 1, "2026-12-01 12:00:00", kLine, "01012345678", 0);
    m_service.recorded = {2};
    const HistoryDeleteResult result = DeleteAll({1, 2, 3});
    EXPECT_EQ(result.nDeleted, 2);
    EXPECT_TRUE(result.bKeptForPermission);
    EXPECT_EQ(Stored(), (std::vector<int64_t>{2}));
    EXPECT_EQ(PeriodDeleteReport(false, result),
              "레코딩 삭제 권한이 없습니다.\n레코딩 이력을 제외한 통화 내역을 삭제했습니다.\n\n2건의 통화 내역이 "
              "삭제되었습니다.");
}

TEST_F(HistoryDeleteTest, EachServiceAnswerDecidesWhetherTheCallGoes)
{
    struct Case {
        const char *name;
        std::string line;
        std::function<void(FakeDeleteService &)> arrange;
        bool bDeleted;
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases = {
        {"network error on the detail", kLine, [](FakeDeleteService &s) { s.failedDetails = {7}; }, false,
         {"GetCall 7"}},
        {"the service does not know the call", kLine, [](FakeDeleteService &s) { s.unknownCalls = {7}; }, true,
         {"GetCall 7"}},
        {"service refuses the call delete", kLine, [](FakeDeleteService &s) { s.refusedCalls = {7}; }, false,
         {"GetCall 7", "DelCall 7"}},
        {"recording deleted first with permission 2",
         kLine,
         [](FakeDeleteService &s) {
             s.recorded = {7};
             s.perm[kLine] = 2;
         },
         true,
         {"GetCall 7", "DelRecord 7", "DelCall 7"}},
        {"recording delete refused",
         kLine,
         [](FakeDeleteService &s) {
             s.recorded = {7};
             s.perm[kLine] = 2;
             s.refusedRecords = {7};
         },
         false,
         {"GetCall 7", "DelRecord 7"}},
        {"a line without recording service never asks for the recording", kOtherLine,
         [](FakeDeleteService &s) { s.recorded = {7}; }, true, {"GetCall 7", "DelCall 7"}},
    };
    for (const Case &c : cases) {
        m_service = FakeDeleteService{};
        c.arrange(m_service);
        AddCall(7, 2, "2026-12-01 10:00:00", c.line, "01012345678", 1);
        const HistoryDeleteResult result = DeleteAll({7});
        EXPECT_EQ(result.nDeleted, c.bDeleted ? 1 : 0) << c.name;
        EXPECT_FALSE(result.bKeptForPermission) << c.name;
        EXPECT_EQ(Stored().empty(), c.bDeleted) << c.name;
        EXPECT_EQ(m_service.requests, c.requests) << c.name;
        m_db.CallLog_Del(7);
    }
}

TEST_F(HistoryDeleteTest, ADeletionRemovesItsRowsInOneTransactionAndKeepsTheRowsTheServiceRefused)
{
    for (int64_t no = 1; no <= 5; ++no) {
        AddCall(no, 2, "2026-12-01 1" + std::to_string(no) + ":00:00", kLine, "01012345678", 0);
        AddSms(no);
    }
    m_service.refusedCalls = {3};
    m_service.refusedSms = {4};
    // Another connection to the file, as another program of the PC: until
    // the deletion ends it sees every row, so no row of a short run goes
    // before the run commits them all at once.
    CQDBManager other;
    OpenDelivered(other);
    other.SetUserID("u1");
    std::vector<int> seen;
    m_service.onServiceDelete = [&] {
        int calls = -1, messages = -1;
        other.CallLog_GetCount(calls);
        other.SmsLog_GetCount(messages);
        seen.push_back(calls + messages);
    };

    const HistoryDeleteResult calls = DeleteAll({1, 2, 3, 4, 5});
    EXPECT_EQ(calls.nDeleted, 4);
    EXPECT_EQ(Stored(), (std::vector<int64_t>{3}));
    CHistoryDeleter deleter(m_service, m_db, m_log);
    const HistoryDeleteResult messages = deleter.DeleteSms({1, 2, 3, 4, 5}, {});
    EXPECT_EQ(messages.nDeleted, 4);
    int left = -1;
    ASSERT_EQ(m_db.SmsLog_GetCount(left), 0);
    EXPECT_EQ(left, 1);
    CSmsLogTbData kept;
    ASSERT_EQ(m_db.SmsLog_Get(4, kept), 0);
    EXPECT_EQ(kept.m_llSmsLogNo, 4);
    // Calls seen whole while they went; then the messages likewise, with the
    // one call that stayed.
    EXPECT_EQ(seen, (std::vector<int>{10, 10, 10, 10, 10, 6, 6, 6, 6, 6}));
}

TEST_F(HistoryDeleteTest, APeriodReadsWholeDaysByDirectionLineAndPeerAndKeepsRecordedCalls)
{
    AddCall(1, 2, "2026-11-30 23:59:59", kLine, "01011112222", 0);
    AddCall(2, 2, "2026-12-01 00:00:00", kLine, "01011112222", 0);
    AddCall(3, 2, "2026-12-02 23:59:59", kLine, "01011112222", 1);
    AddCall(4, 1, "2026-12-02 10:00:00", kLine, "01011112222", 0);
    AddCall(5, 2, "2026-12-02 10:00:00", kOtherLine, "01011112222", 0);
    AddCall(6, 2, "2026-12-02 11:00:00", kLine, "01099998888", 0);
    AddCall(7, 2, "2026-12-03 00:00:00", kLine, "01011112222", 0);
    struct Case {
        PeriodDeleteFilter filter;
        std::set<int64_t> expected;
    };
    const std::vector<Case> cases = {
        {{"2026-12-01", "2026-12-02", 0, "", "", true}, {2, 4, 5, 6}},
        {{"2026-12-01", "2026-12-02", 0, "", "", false}, {2, 3, 4, 5, 6}},
        {{"2026-12-01", "2026-12-02", 2, kLine, "", true}, {2, 6}},
        {{"2026-12-01", "2026-12-02", 1, kLine, "", true}, {4}},
        {{"2026-12-01", "2026-12-02", 0, "", "01011112222", true}, {2, 4, 5}},
        // A text meant to widen the condition is only a value that matches nothing.
        {{"2026-12-01", "2026-12-02", 0, "' OR '1'='1", "", false}, {}},
    };
    for (const Case &c : cases) {
        CCallLogTbDataList list;
        ASSERT_EQ(QueryPeriodCalls(m_db, c.filter, list), 0);
        std::set<int64_t> got;
        for (const auto &call : list.m_listData)
            got.insert(call->m_llCallLogNo);
        EXPECT_EQ(got, c.expected) << c.filter.nDirection << " " << c.filter.strLine << " " << c.filter.strPeer;
    }
}

TEST_F(HistoryDeleteTest, MessagesOfAPeriodGoWhenTheServiceDeletedThem)
{
    for (int64_t no : {11, 12, 13}) {
        CSmsLogTbData sms;
        sms.m_llSmsLogNo = no;
        sms.m_nSmsDirect = 2;
        sms.m_nSmsKind = 3;
        sms.m_strSmsTime = no == 13 ? "2026-12-05 10:00:00" : "2026-12-01 10:00:00";
        sms.m_strReserveTime = sms.m_strSmsTime;
        sms.m_strCallerPhone = "01011112222";
        sms.m_strCalleePhone = kLine;
        ASSERT_EQ(m_db.SmsLog_Add(sms), 0);
    }
    std::vector<int64_t> numbers;
    ASSERT_EQ(QueryPeriodSms(m_db, {"2026-12-01", "2026-12-01", 2, kLine, "", true}, numbers), 0);
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers, (std::vector<int64_t>{11, 12}));
    m_service.refusedSms = {12};
    CHistoryDeleter deleter(m_service, m_db, m_log);
    int nLastPos = 0;
    const HistoryDeleteResult result = deleter.DeleteSms({11, 12}, [&](int pos) { nLastPos = pos; });
    EXPECT_EQ(result.nDeleted, 1);
    EXPECT_EQ(nLastPos, 2);
    EXPECT_EQ(PeriodDeleteReport(true, result), "1건의 문자 내역이 삭제되었습니다.\n1건은 삭제하지 못했습니다.");
    CSmsLogTbData left;
    m_db.SmsLog_Get(12, left);
    EXPECT_EQ(left.m_llSmsLogNo, 12);
    CSmsLogTbData gone;
    m_db.SmsLog_Get(11, gone);
    EXPECT_EQ(gone.m_llSmsLogNo, 0);
}

// A long deletion commits a few hundred rows at a time as the service
// deletes them: never one commit of the whole run, which held the windows
// unpainted for a second at the largest sizes, nor one for each row.
TEST_F(HistoryDeleteTest, ALongDeletionCommitsAFewHundredRowsAtATime)
{
    constexpr int kMessages = 1200;
    {
        CDbTransaction seed(m_db, "seed");
        for (int64_t no = 1; no <= kMessages; ++no) {
            AddSms(no);
        }
        ASSERT_TRUE(seed.Commit());
    }
    CQDBManager other;
    OpenDelivered(other);
    other.SetUserID("u1");
    std::vector<int> seen;
    m_service.onServiceDelete = [&] {
        int messages = -1;
        other.SmsLog_GetCount(messages);
        seen.push_back(messages);
    };
    std::vector<int64_t> numbers;
    for (int64_t no = 1; no <= kMessages; ++no)
        numbers.push_back(no);
    CHistoryDeleter deleter(m_service, m_db, m_log);
    EXPECT_EQ(deleter.DeleteSms(numbers, {}).nDeleted, kMessages);

    ASSERT_EQ(seen.size(), std::size_t(kMessages));
    // What the other program saw at the service's 1st, 500th, 501st, 1000th
    // and 1001st delete, and at its last.
    EXPECT_EQ(seen[0], kMessages);
    EXPECT_EQ(seen[499], kMessages);
    EXPECT_EQ(seen[500], kMessages - 500);
    EXPECT_EQ(seen[999], kMessages - 500);
    EXPECT_EQ(seen[1000], kMessages - 1000);
    EXPECT_EQ(seen[kMessages - 1], kMessages - 1000);
    int left = -1;
    ASSERT_EQ(other.SmsLog_GetCount(left), 0);
    EXPECT_EQ(left, 0);
}

// A message whose delete the service does not do goes here only when the
// service then answers that it holds no such message: an earlier run cut
// short deleted it there already. One the service still holds, or about
// which it does not answer, stays and is counted as not deleted.
TEST_F(HistoryDeleteTest, AMessageGoesWhenTheServiceNoLongerHoldsItAndStaysWhileItMay)
{
    struct Case {
        const char *name;
        std::function<void(FakeDeleteService &)> arrange;
        bool bDeleted;
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases = {
        {"deleted by the service", [](FakeDeleteService &) {}, true, {"DelSms 7"}},
        {"the service no longer holds it",
         [](FakeDeleteService &s) {
             s.refusedSms = {7};
             s.goneSms = {7};
         },
         true,
         {"DelSms 7", "FindSms 7"}},
        {"the service holds it and refuses", [](FakeDeleteService &s) { s.refusedSms = {7}; }, false,
         {"DelSms 7", "FindSms 7"}},
        {"no answer about it",
         [](FakeDeleteService &s) {
             s.refusedSms = {7};
             s.goneSms = {7};
             s.failedFinds = {7};
         },
         false,
         {"DelSms 7", "FindSms 7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_service = FakeDeleteService{};
        c.arrange(m_service);
        AddSms(7);
        CHistoryDeleter deleter(m_service, m_db, m_log);
        const HistoryDeleteResult result = deleter.DeleteSms({7}, {});
        EXPECT_EQ(result.nDeleted, c.bDeleted ? 1 : 0);
        EXPECT_EQ(result.nNotDeleted, c.bDeleted ? 0 : 1);
        CSmsLogTbData stored;
        m_db.SmsLog_Get(7, stored);
        EXPECT_EQ(stored.m_llSmsLogNo, c.bDeleted ? 0 : 7);
        EXPECT_EQ(m_service.requests, c.requests);
        m_db.SmsLog_Del(7);
    }
}

// The box at the end of a delete by period keeps its sentence and says on a
// line of its own how many rows could not be deleted, when some could not.
TEST_F(HistoryDeleteTest, ThePeriodReportSaysHowManyRowsCouldNotBeDeleted)
{
    struct Case {
        bool bSms;
        HistoryDeleteResult result;
        const char *text;
    };
    const Case cases[] = {
        {false, {2997, 0, false}, "2997건의 통화 내역이 삭제되었습니다."},
        {false, {2997, 2003, false}, "2997건의 통화 내역이 삭제되었습니다.\n2003건은 삭제하지 못했습니다."},
        {true, {0, 5, false}, "0건의 문자 내역이 삭제되었습니다.\n5건은 삭제하지 못했습니다."},
        {false, {3, 1, true},
         "레코딩 삭제 권한이 없습니다.\n레코딩 이력을 제외한 통화 내역을 삭제했습니다.\n\n3건의 통화 내역이 "
         "삭제되었습니다.\n1건은 삭제하지 못했습니다."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PeriodDeleteReport(c.bSms, c.result), c.text);

    // A call whose detail got no answer is one of them; one kept for the
    // line's permission is not.
    AddCall(1, 2, "2026-12-01 10:00:00", kLine, "01012345678", 0);
    AddCall(2, 2, "2026-12-01 11:00:00", kLine, "01012345678", 1);
    AddCall(3, 2, "2026-12-01 12:00:00", kLine, "01012345678", 0);
    m_service.failedDetails = {1};
    m_service.recorded = {2};
    const HistoryDeleteResult result = DeleteAll({1, 2, 3});
    EXPECT_EQ(result.nDeleted, 1);
    EXPECT_EQ(result.nNotDeleted, 1);
    EXPECT_TRUE(result.bKeptForPermission);
}

// The service deletes a batch's rows one by one and the rows here go in one
// commit at the batch's end: the batch's numbers are kept in the data file,
// committed, before the service deletes any of them, and go with that
// commit. A run cut short in between (here by a stop thrown from the
// service's 1,250th delete) leaves exactly its batch's numbers for the next
// login; a run that ends leaves none.
TEST_F(HistoryDeleteTest, EachBatchsNumbersAreKeptWhileTheServiceDeletesThem)
{
    constexpr int kMessages = 2000;
    {
        CDbTransaction seed(m_db, "seed");
        for (int64_t no = 1; no <= kMessages; ++no)
            AddSms(no);
        ASSERT_TRUE(seed.Commit());
    }
    std::vector<int64_t> numbers;
    for (int64_t no = 1; no <= kMessages; ++no)
        numbers.push_back(no);
    CQDBManager other;
    OpenDelivered(other);
    other.SetUserID("u1");
    // What another connection sees kept at the service's first delete of
    // each batch.
    std::vector<std::vector<int64_t>> keptAtBatchStart;
    int nDeletes = 0;
    struct Stop {};
    m_service.onServiceDelete = [&] {
        if (nDeletes % 500 == 0)
            keptAtBatchStart.push_back(DeletesUnderWay(other, DeletedHistory::Messages));
        if (++nDeletes == 1250)
            throw Stop{};
    };
    const auto range = [](int64_t first, int64_t last) {
        std::vector<int64_t> out;
        for (int64_t no = first; no <= last; ++no)
            out.push_back(no);
        return out;
    };
    {
        CHistoryDeleter deleter(m_service, m_db, m_log);
        EXPECT_THROW(deleter.DeleteSms(numbers, {}), Stop);
    }
    ASSERT_EQ(keptAtBatchStart.size(), 3u);
    EXPECT_EQ(keptAtBatchStart[0], range(1, 500));
    EXPECT_EQ(keptAtBatchStart[1], range(501, 1000));
    EXPECT_EQ(keptAtBatchStart[2], range(1001, 1500));
    int left = -1;
    ASSERT_EQ(other.SmsLog_GetCount(left), 0);
    EXPECT_EQ(left, kMessages - 1000);
    EXPECT_EQ(DeletesUnderWay(other, DeletedHistory::Messages), range(1001, 1500));
    EXPECT_TRUE(DeletesUnderWay(other, DeletedHistory::Calls).empty());

    // The calls' batches likewise, and a run that ends leaves nothing kept.
    m_service.onServiceDelete = {};
    for (int64_t no = 1; no <= 3; ++no)
        AddCall(no, 2, "2026-12-01 10:00:00", kLine, "01012345678", 0);
    std::vector<std::vector<int64_t>> keptAtCalls;
    m_service.onServiceDelete = [&] { keptAtCalls.push_back(DeletesUnderWay(other, DeletedHistory::Calls)); };
    EXPECT_EQ(DeleteAll({1, 2, 3}).nDeleted, 3);
    EXPECT_EQ(keptAtCalls, std::vector<std::vector<int64_t>>(3, range(1, 3)));
    EXPECT_TRUE(DeletesUnderWay(other, DeletedHistory::Calls).empty());
    m_service.onServiceDelete = {};
    CHistoryDeleter deleter(m_service, m_db, m_log);
    EXPECT_EQ(deleter.DeleteSms(range(1001, 2000), {}).nDeleted, 1000);
    EXPECT_TRUE(DeletesUnderWay(other, DeletedHistory::Messages).empty());
    ASSERT_EQ(other.SmsLog_GetCount(left), 0);
    EXPECT_EQ(left, 0);
}
