// A list search the text index cannot serve scans on the worker's own
// connection: a newer search stops the scan under way and only its own list
// is shown, from rows the window's connection then holds without scanning;
// leaving the page stops the scan until the page is shown again; an end while a scan runs stops it and shows nothing.
#include "counted_like.h"
#include "db_fixture.h"

#include "call_log_page_source.h"
#include "list_scan_search.h"
#include "posted_queue.h"
#include "text_index.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char kUser[] = "user01";
constexpr int64_t kCalls = 20000;

// A job that reads until it is stopped, and says when it has begun.
class EndlessScan {
public:
    CTextScanWorker::Job Job()
    {
        return [this](CQDBManager &db) {
            {
                std::lock_guard lock(m_mutex);
                m_bBegun = true;
                m_begun.notify_all();
            }
            int64_t n = 0;
            db.GetInt64_ByQuery("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT COUNT(*) FROM c",
                                {}, &n);
        };
    }
    void WaitBegun()
    {
        std::unique_lock lock(m_mutex);
        m_begun.wait(lock, [this] { return m_bBegun; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_begun;
    bool m_bBegun = false;
};

class ListScanSearchTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, kUser);
        ASSERT_TRUE(m_db.ExecQuery("BEGIN"));
        ASSERT_TRUE(m_db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO CallLog (szUserID, nCallLogNo, nCallKind, dtCallTime, szCallerPhone, szCalleePhone, "
            "szPeerName) SELECT ?1, 7000000000 + i, 1 + i % 2, DATETIME('2026-01-01', '+' || (i * 41) || ' seconds'), "
            "'0212345678', '01012345678', CASE WHEN i % 97 = 3 THEN '🎉 고객 ' || i WHEN i % 89 = 5 THEN 'あり 상사 ' "
            "|| i ELSE '홍길동 ' || i END FROM n",
            {std::string(kUser), kCalls}));
        ASSERT_TRUE(m_db.ExecQuery("COMMIT"));
        ASSERT_FALSE(HasTextIndex(m_db, TextIndexTable::CallLog));
    }

    static CQDBManager::CallLogListFilter Search(const std::string &text) { return {"", 0, text, true, 0}; }

    // The list as a connection of its own reads it whole.
    std::vector<int64_t> WholeList(const std::string &text)
    {
        CQDBManager other;
        OpenCurrent(other, kUser);
        CCallLogTbDataList list;
        EXPECT_EQ(other.CallLog_SearchList("", 0, text, 0, list), DBRET_OK);
        std::vector<int64_t> out;
        for (const auto &call : list.m_listData)
            out.push_back(call->m_llCallLogNo);
        return out;
    }

    static CTextScanWorker::Job Count(const std::string &text)
    {
        return [text](CQDBManager &db) { CCallLogPageSource(db, Search(text)).CountUpTo(1); };
    }

    CQDBManager m_db;
};

TEST_F(ListScanSearchTest, ASecondKeywordStopsTheFirstScanAndOnlyItsRowsAreShown)
{
    PostedQueue window;
    CListScanSearch search(m_db, window.Post());
    EndlessScan endless;
    int firstShown = 0;
    // The first scan never ends by itself: the second keyword must stop it
    // for the worker to come to the second.
    ASSERT_TRUE(search.Show(TextIndexTable::CallLog, "🎉", endless.Job(), [&] { ++firstShown; }));
    endless.WaitBegun();

    const std::string second = "あ";
    const std::vector<int64_t> expected = WholeList(second);
    ASSERT_GT(expected.size(), 100u);
    int secondShown = 0;
    int count = -1;
    CCallLogTbDataList page;
    int64_t likeTests = 0;
    ASSERT_TRUE(search.Show(TextIndexTable::CallLog, second, Count(second), [&] {
        ++secondShown;
        // The window's connection reads the list from the rows the worker
        // found, testing no stored call again.
        CountLikeTests(m_db.Connection().handle(), &likeTests);
        CCallLogPageSource source(m_db, Search(second));
        count = source.CountUpTo(0);
        source.ReadPage(0, 100, page);
    }));
    while (search.Waiting())
        window.RunNext();
    window.RunAll();

    EXPECT_EQ(firstShown, 0);
    ASSERT_EQ(secondShown, 1);
    EXPECT_EQ(count, static_cast<int>(expected.size()));
    ASSERT_EQ(page.m_listData.size(), 100u);
    size_t i = 0;
    for (const auto &call : page.m_listData)
        EXPECT_EQ(call->m_llCallLogNo, expected[i++]) << i;
    EXPECT_LT(likeTests, kCalls / 10) << "the window's connection scanned the calls itself";
}

TEST_F(ListScanSearchTest, AListWithoutAScanShowsAtOnceAndStopsTheScanUnderWay)
{
    PostedQueue window;
    CListScanSearch search(m_db, window.Post());
    EndlessScan endless;
    int scanShown = 0;
    ASSERT_TRUE(search.Show(TextIndexTable::CallLog, "🎉", endless.Job(), [&] { ++scanShown; }));
    endless.WaitBegun();
    int listShown = 0;
    EXPECT_FALSE(search.Show(TextIndexTable::CallLog, "", Count(""), [&] { ++listShown; }));
    EXPECT_EQ(listShown, 1);
    EXPECT_FALSE(search.Waiting());
    // The worker is free again: a later scan comes through.
    int laterShown = 0;
    ASSERT_TRUE(search.Show(TextIndexTable::CallLog, "🎉", Count("🎉"), [&] { ++laterShown; }));
    while (search.Waiting())
        window.RunNext();
    window.RunAll();
    EXPECT_EQ(scanShown, 0);
    EXPECT_EQ(laterShown, 1);
}

TEST_F(ListScanSearchTest, LeavingThePageStopsTheScanAndShowingItAgainMakesItAgain)
{
    PostedQueue window;
    CListScanSearch search(m_db, window.Post());
    EndlessScan endless;
    // The first run reads until it is stopped; the one made again counts.
    std::mutex mutex;
    std::condition_variable ended;
    int runs = 0;
    bool bFirstEnded = false;
    const CTextScanWorker::Job endlessJob = endless.Job();
    const CTextScanWorker::Job countJob = Count("🎉");
    const auto job = [&](CQDBManager &db) {
        int run = 0;
        {
            std::lock_guard lock(mutex);
            run = ++runs;
        }
        if (run == 1) {
            endlessJob(db);
            std::lock_guard lock(mutex);
            bFirstEnded = true;
            ended.notify_all();
        } else {
            countJob(db);
        }
    };
    int shown = 0;
    int count = -1;
    ASSERT_TRUE(search.Show(TextIndexTable::CallLog, "🎉", job, [&] {
        ++shown;
        count = CCallLogPageSource(m_db, Search("🎉")).CountUpTo(0);
    }));
    endless.WaitBegun();
    search.Pause();
    {
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return bFirstEnded; });
    }
    window.RunAll();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(search.Waiting());

    search.Resume();
    while (search.Waiting())
        window.RunNext();
    window.RunAll();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(count, static_cast<int>(WholeList("🎉").size()));
}

TEST_F(ListScanSearchTest, AnEndWhileAScanRunsStopsItAndShowsNothing)
{
    PostedQueue window;
    int shown = 0;
    {
        CListScanSearch search(m_db, window.Post());
        EndlessScan endless;
        ASSERT_TRUE(search.Show(TextIndexTable::CallLog, "🎉", endless.Job(), [&] { ++shown; }));
        endless.WaitBegun();
        // The end waits for the worker, which must stop its read to end.
    }
    // Whatever was posted before the end finds nothing to show.
    window.RunAll();
    EXPECT_EQ(shown, 0);
}

} // namespace
