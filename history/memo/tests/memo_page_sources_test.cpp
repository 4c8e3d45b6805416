// The call-memo and to-do lists as pages: for every filter of the memo page
// (kind, class, progress, search text) the pages read one after the other
// are the whole list in its order, and the counts stop where asked.
#include "memo_page_sources.h"

#include "CQDBManager.h"
#include "db_fixture.h"
#include "text_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// SetUp stores 230 call memos and 130 to-dos, both more than one page of 100. The tests read them
// back through a page source and compare the joined pages with the list read whole.
class MemoPageSourceTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        m_db.BeginTransaction("test");
        for (int i = 0; i < 230; ++i) {
            // Calls for half of the memos, with a class and a progress each.
            const int64_t call = i % 2 ? 9000 + i : 0;
            if (call) {
                CCallLogTbData c;
                c.m_llCallLogNo = call;
                c.m_nCallDirect = 2;
                c.m_strCallTime = "2026-12-01 10:00:00";
                ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
                ASSERT_EQ(m_db.CallClass_Set(call, 1 + i % 3), DBRET_OK);
                // Calls exist for odd i only, so 1 + i % 4 gives progress 2 or 4. The filter {0,
                // 0, 3} further down therefore asks for a progress that no memo was given.
                ASSERT_EQ(m_db.CallMemoProgress_Set(call, 1 + i % 4), DBRET_OK);
            }
            CCallMemoTbData memo;
            memo.m_llCallMemoNo = 500001 + i;
            memo.m_nMemoType = 1 + i % 2;
            memo.m_strPeerPhone = "0101234" + std::to_string(5000 + i % 17);
            memo.m_strMemoTitle = i % 5 ? "" : "상담 요청";
            memo.m_strMemo = i % 3 ? "배송 문의 " + std::to_string(i) : "Refund 요청";
            memo.m_llCallLogNo = call;
            // Runs of memos written in the same second.
            char time[32];
            // The hour is (i % 60) / 4 and the minute 0, so four memos in a row share a time.
            // Memos 128 to 131 take places 98 to 101 of the unfiltered list, newest first, which
            // puts the break between two pages inside their run. The pages join for certain only
            // if equal times have a fixed order.
            std::snprintf(time, sizeof time, "2026-12-%02d %02d:%02d:00", 1 + i / 60, (i % 60) / 4, 0);
            memo.m_strInsTime = memo.m_strModTime = time;
            ASSERT_EQ(m_db.CallMemo_Add(memo), DBRET_OK);
        }
        for (int i = 0; i < 130; ++i) {
            CTodoMemoTbData todo;
            todo.m_strTodoMemo = "할 일 " + std::to_string(i);
            char time[32];
            std::snprintf(time, sizeof time, "2026-12-%02d 09:%02d:00", 1 + i / 50, (i % 50) / 3);
            todo.m_strInsTime = todo.m_strModTime = time;
            ASSERT_EQ(m_db.TodoMemo_Add(&todo), DBRET_OK);
        }
        ASSERT_TRUE(m_db.CommitTransaction("test"));
    }

    void CheckEveryFilter()
    {
        const std::vector<CallMemoListFilter> filters = {
            {0, 0, 0, false, ""}, {1, 0, 0, false, ""},      {2, 2, 0, false, ""},       {0, 0, 3, false, ""},
            {0, 1, 2, false, ""}, {0, 0, 0, true, "배송 문의"}, {2, 0, 0, true, "refund"}, {0, 3, 0, true, "상담"},
            {0, 0, 0, true, "12345"}, {0, 0, 0, true, ""},
        };
        for (const CallMemoListFilter &f : filters) {
            const std::string name = std::to_string(f.nMemoType) + "/" + std::to_string(f.nClass) + "/" +
                                     std::to_string(f.nProgress) + (f.bSearch ? " \"" + f.strSearch + "\"" : "");
            CCallMemoTbDataList whole;
            if (f.bSearch)
                ASSERT_EQ(m_db.CallMemo_SearchList(f.nMemoType, f.strSearch, f.nClass, f.nProgress, whole), DBRET_OK);
            else
                ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(f.nMemoType, CallMemoOrder::InsTimeDesc, 0, f.nClass,
                                                           f.nProgress, whole),
                          DBRET_OK);
            const int n = whole.GetCount();
            CCallMemoPageSource source(m_db, f);
            // For a list of 39 the limits 1, 38, 39, 40 and 0 must give 1, 38, 39, 39 and 39. An
            // empty list turns n - 1 into -1, which must count as no limit, just as 0 does.
            for (int limit : {1, n - 1, n, n + 1, 0})
                EXPECT_EQ(source.CountUpTo(limit), limit > 0 && limit < n ? limit : n) << name << " " << limit;
            std::vector<int64_t> paged;
            // With <= even an empty list is read once, and a length that is a multiple of 100 gets
            // one read past its end. Both reads must succeed and add nothing.
            for (int first = 0; first <= n; first += 100) {
                CCallMemoTbDataList page;
                ASSERT_EQ(source.ReadPage(first, 100, page), DBRET_OK);
                for (const auto &memo : page.m_listData)
                    paged.push_back(memo->m_llCallMemoNo);
            }
            std::vector<int64_t> expected;
            for (const auto &memo : whole.m_listData)
                expected.push_back(memo->m_llCallMemoNo);
            EXPECT_EQ(paged, expected) << name;
        }
    }

    CQDBManager m_db;
};

} // namespace

TEST_F(MemoPageSourceTest, MemoPagesJoinIntoTheListOfEveryFilter)
{
    CCallMemoPageSource all(m_db, {});
    EXPECT_EQ(all.CountUpTo(0), 230);
    CCallMemoPageSource refunds(m_db, {0, 0, 0, true, "REFUND"});
    // The word is in the memos with i % 3 == 0, that is 0, 3 and so on to 228, which makes 77.
    // Their text has "Refund", so letter case must not matter.
    EXPECT_EQ(refunds.CountUpTo(0), 77);
    CheckEveryFilter();
    Create_TextIndexes(m_db);
    // Without this check the second round could run with no index and prove no more than the
    // first.
    ASSERT_TRUE(HasTextIndex(m_db, TextIndexTable::CallMemo));
    CheckEveryFilter();
}

TEST_F(MemoPageSourceTest, ToDoPagesJoinIntoTheListNewestFirst)
{
    CTodoMemoTbDataList whole;
    ASSERT_EQ(m_db.TodoMemo_GetList(whole), DBRET_OK);
    CTodoMemoPageSource source(m_db);
    EXPECT_EQ(source.CountUpTo(0), 130);
    EXPECT_EQ(source.CountUpTo(101), 101);
    std::vector<int> paged, expected;
    for (int first = 0; first < 200; first += 100) {
        CTodoMemoTbDataList page;
        ASSERT_EQ(source.ReadPage(first, 100, page), DBRET_OK);
        EXPECT_EQ(page.GetCount(), first == 0 ? 100 : 30);
        for (const auto &todo : page.m_listData)
            paged.push_back(todo->m_nTodoMemoNo);
    }
    for (const auto &todo : whole.m_listData)
        expected.push_back(todo->m_nTodoMemoNo);
    EXPECT_EQ(paged, expected);
    // The last three to-dos share the time 09:09, since 27, 28 and 29 divided by 3 all give 9, so
    // the higher number has to come first.
    EXPECT_EQ(paged.front(), 130); // the newest
}
