// The call history's page source against a stored history: for every
// filter of the page (kind, line, search text in list and search mode,
// class) its pages, read one after the other, are the whole list of the
// list query in its order, newest first with ties by number; its counts
// stop where they are asked to. And the page bar asks for no more of the
// count than the group of pages it shows.
#include "call_log_page_source.h"
#include "call_log_rows.h"
#include "paged_list_model.h"

#include "db_fixture.h"
#include "text_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kLine[] = "0211110000";
constexpr char kLine2[] = "0222220000";

class CallLogPageSourceTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        // 350 calls over a few days, with runs of calls in the same second,
        // of every kind, on two lines, some named, some recorded, some
        // classed; and calls of another user.
        m_db.BeginTransaction("test");
        for (const char *user : {"other", "demo01"}) {
            m_db.SetUserID(user);
            for (int i = 0; i < 350; ++i) {
                CCallLogTbData c;
                c.m_llCallLogNo = 1000 + i;
                c.m_nCallDirect = i % 3 == 0 ? 1 : 2;
                c.m_nCallKind = i % 7 == 6 ? 7 : i % 3 == 0 ? (i % 2 ? 5 : 2) : i % 3 == 1 ? 3 : 4;
                char time[32];
                std::snprintf(time, sizeof time, "2026-12-%02d %02d:%02d:00", 10 + i / 100, (i % 100) / 5, 0);
                c.m_strCallTime = time;
                const char *line = i % 4 == 0 ? kLine2 : kLine;
                const std::string peer = "0101234" + std::to_string(1000 + i % 37);
                c.m_strCallerPhone = c.m_nCallDirect == 1 ? line : peer;
                c.m_strCalleePhone = c.m_nCallDirect == 1 ? peer : line;
                c.m_strPeerName = i % 5 == 0 ? "홍길동" : i % 5 == 1 ? "Kim Young" : "";
                c.m_bIsRecordFile = i % 6 == 0 ? 1 : 0;
                c.m_nAiMemo = i % 12 == 0 ? 1 : 0;
                ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
                if (i % 9 == 0) {
                    ASSERT_EQ(m_db.CallClass_Set(c.m_llCallLogNo, 1 + i % 2), DBRET_OK);
                }
            }
        }
        ASSERT_TRUE(m_db.CommitTransaction("test"));
        m_db.SetUserID("demo01");
    }

    // Every filter the page gives its list, and the list query that spells
    // out what it shows.
    struct Case {
        const char *name;
        CQDBManager::CallLogListFilter filter;
    };
    std::vector<Case> Cases() const
    {
        std::vector<Case> cases;
        for (int kind : {0, 1, 2, 3, 4, 5, 6})
            cases.push_back({"kind", {"", kind, "", false, 0}});
        cases.push_back({"line", {kLine, 0, "", false, 0}});
        cases.push_back({"line and kind", {kLine2, 2, "", false, 0}});
        cases.push_back({"class", {"", 0, "", false, 1}});
        cases.push_back({"name", {"", 0, "홍길동", false, 0}});
        cases.push_back({"short name", {"", 0, "길동", false, 0}});
        cases.push_back({"letters in another case", {"", 0, "kim yOUNG", false, 0}});
        cases.push_back({"number part", {"", 3, "12341", true, 2}});
        cases.push_back({"search without text", {"", 0, "", true, 0}});
        cases.push_back({"search matching nothing", {kLine, 6, "없는이름", true, 0}});
        return cases;
    }
    std::vector<int64_t> WholeList(const CQDBManager::CallLogListFilter &f)
    {
        CCallLogTbDataList list;
        const int ret = f.bSearchAlways ? m_db.CallLog_SearchList(f.strUserPhone, f.nLogKind, f.strSearch, f.nClass, list)
                                        : m_db.CallLog_GetList_ByLogKind(f.strUserPhone, f.nLogKind, f.strSearch,
                                                                         f.nClass, list);
        EXPECT_EQ(ret, DBRET_OK);
        std::vector<int64_t> out;
        for (const auto &call : list.m_listData)
            out.push_back(call->m_llCallLogNo);
        return out;
    }
    void CheckEveryCase()
    {
        for (const Case &c : Cases()) {
            const std::vector<int64_t> whole = WholeList(c.filter);
            const int n = static_cast<int>(whole.size());
            CCallLogPageSource source(m_db, c.filter);
            for (int limit : {1, n - 1, n, n + 1, 0}) {
                const int expected = limit > 0 && limit < n ? limit : n;
                EXPECT_EQ(source.CountUpTo(limit), expected) << c.name << " limit " << limit;
            }
            std::vector<int64_t> paged;
            CCallLogTbDataList previous;
            for (int first = 0; first < n + 100; first += 100) {
                CCallLogTbDataList page;
                ASSERT_EQ(source.ReadPage(first, 100, page), DBRET_OK) << c.name;
                EXPECT_EQ(page.GetCount(), std::max(0, std::min(100, n - first))) << c.name << " at " << first;
                for (const auto &call : page.m_listData) {
                    // Newest first; calls of the same second by number.
                    if (!paged.empty()) {
                        EXPECT_TRUE(call->m_strCallTime < previous.m_listData.back()->m_strCallTime ||
                                    (call->m_strCallTime == previous.m_listData.back()->m_strCallTime &&
                                     call->m_llCallLogNo < previous.m_listData.back()->m_llCallLogNo))
                            << c.name;
                    }
                    previous.AddTail_Copy(call.get());
                    paged.push_back(call->m_llCallLogNo);
                }
            }
            EXPECT_EQ(paged, whole) << c.name;
        }
    }

    CQDBManager m_db;
};

} // namespace

TEST_F(CallLogPageSourceTest, PagesJoinIntoTheWholeListAndCountsStopWhereAsked)
{
    EXPECT_EQ(WholeList({"", 0, "", false, 0}).size(), 350u);
    EXPECT_EQ(WholeList({"", 0, "홍길동", false, 0}).size(), 70u);
    EXPECT_EQ(WholeList({"", 0, "kim yOUNG", false, 0}).size(), 70u);
    EXPECT_EQ(WholeList({"", 0, "길동", false, 0}).size(), 70u);
    CheckEveryCase();
    // The same through the text indexes, once the upgrade has built them.
    Create_TextIndexes(m_db);
    ASSERT_TRUE(HasTextIndex(m_db, TextIndexTable::CallLog));
    CheckEveryCase();
}

TEST_F(CallLogPageSourceTest, ARowSourceHoldsThePageShownAndKeepsRecordStatesForEveryPage)
{
    CallLogRowContext context;
    context.now = [] { return std::chrono::system_clock::now(); };
    CCallLogRowSource rows(std::make_unique<CCallLogPageSource>(m_db, CQDBManager::CallLogListFilter{}), context);
    rows.SetRecordState(1000, 1); // the oldest call, on the last page
    ASSERT_EQ(rows.ShowRows(0, 100), 100);
    EXPECT_EQ(rows.Record(0)->m_llCallLogNo, 1349);
    EXPECT_EQ(rows.Record(100), nullptr);
    EXPECT_FALSE(rows.Row(0).strTimeText.empty());
    ASSERT_EQ(rows.ShowRows(300, 100), 50);
    EXPECT_EQ(rows.Record(0), nullptr);
    EXPECT_EQ(rows.FirstShown(), 300);
    EXPECT_EQ(rows.Record(349)->m_llCallLogNo, 1000);
    EXPECT_EQ(rows.Row(349).nRecordState, 1);
}

TEST(PagedListCounting, ThePageBarCountsOnlyAsFarAsTheGroupItShows)
{
    struct Case {
        int nItems;
        int nPageNo;
        std::vector<int> limitsAsked; // by Init
        int curPage;
        std::string lastButton;
        bool exact;
    };
    const std::vector<Case> cases = {
        {100000, 1, {1001}, 1, "10", false},  // page 1 of a long list: the first group and one row beyond
        {100000, 57, {6001}, 57, "60", false}, // a reload in place on page 57
        {300, 7, {1001}, 3, "", true},         // beyond the end: the last page, known by that one count
        {1000, 1, {1001}, 1, "10", true},
        {0, 1, {1001}, 1, "", true},
    };
    for (const Case &c : cases) {
        std::vector<int> asked;
        CPagedListModel model(kCallLogPageSize);
        model.Init(
            [&](int nLimit) {
                asked.push_back(nLimit);
                return nLimit > 0 ? std::min(c.nItems, nLimit) : c.nItems;
            },
            c.nPageNo);
        EXPECT_EQ(asked, c.limitsAsked) << c.nItems << "/" << c.nPageNo;
        EXPECT_EQ(model.CurPageNo(), c.curPage) << c.nItems << "/" << c.nPageNo;
        EXPECT_EQ(model.ButtonTexts().back(), c.lastButton) << c.nItems << "/" << c.nPageNo;
        EXPECT_EQ(model.CountIsExact(), c.exact) << c.nItems << "/" << c.nPageNo;
        // Asking for the count is what counts the list to its end.
        EXPECT_EQ(model.ItemCount(), c.nItems);
        EXPECT_TRUE(model.CountIsExact());
    }

    // The arrows count on as far as the group they open; ">>" to the end.
    std::vector<int> asked;
    CPagedListModel model(kCallLogPageSize);
    model.Init(
        [&](int nLimit) {
            asked.push_back(nLimit);
            return nLimit > 0 ? std::min(2500, nLimit) : 2500;
        },
        1);
    EXPECT_TRUE(model.NextGroup());
    EXPECT_EQ(model.CurPageNo(), 11);
    EXPECT_TRUE(model.NextGroup());
    EXPECT_EQ(model.ButtonTexts()[4], "25");
    EXPECT_EQ(model.ButtonTexts()[5], "");
    EXPECT_FALSE(model.NextGroup());
    EXPECT_EQ(asked, (std::vector<int>{1001, 2001, 3001}));
    CPagedListModel last(kCallLogPageSize);
    asked.clear();
    last.Init(
        [&](int nLimit) {
            asked.push_back(nLimit);
            return nLimit > 0 ? std::min(123456, nLimit) : 123456;
        },
        1);
    EXPECT_TRUE(last.Last());
    EXPECT_EQ(last.CurPageNo(), 1235);
    EXPECT_EQ(last.ShownCount(), 56);
    EXPECT_EQ(asked, (std::vector<int>{1001, 0}));
    EXPECT_EQ(ListCountText(last), "123456");
}
