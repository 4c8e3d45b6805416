// A file with a long history and no text indexes yet (the first start of
// this version on an older file): the login window shows and the user logs
// in while the indexes are built beside the program (on a connection of
// their own, never between the program's events), and they end up whole.
// A whole history downloaded again is stored without its index, which is
// built again beside the same way afterwards.
#include "main_window_fixture.h"

#include "CCallLogService.h"
#include "CTellaneService.h"
#include "schema_upgrade.h"
#include "text_index.h"
#include "text_match.h"

#include <sqlite3.h>

namespace main_window_test {
namespace {

constexpr int kStoredRows = 40000;
// What the program's connection may hold cached while it waits for the user
// (the build alone fills the whole cache, 2 MB).
constexpr int kIdleCacheBytes = 512 * 1024;

// Read through a connection of the test's own, which waits while the
// program writes.
bool AllIndexesWhole(const std::string &folder)
{
    CQDBManager db;
    std::string error;
    if (!db.OpenDB(folder, "Halvick.dat", error))
        return false;
    for (const TextIndexLayout &layout : TextIndexLayouts()) {
        if (!HasTextIndex(db, layout.table))
            return false;
    }
    return true;
}

class TextIndexStartTest : public MainWindowLoginTest {
protected:
    void BeforeStart() override
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        PrepareDatabaseBeforeTextIndexes(db);
        ASSERT_TRUE(db.ExecQuery("BEGIN"));
        ASSERT_TRUE(db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO CallLog SELECT ?1, 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds'), "
            "'01012345678', '0212345678', 200, 3, 0, 0, '홍길동', 0, NULL, 0, 0, '', 0, 0 FROM n",
            {std::string(hvsim::kDemoUser), int64_t{kStoredRows}}));
        ASSERT_TRUE(db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO SmsLog SELECT ?1, 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds'), "
            "'0212345678', '01012345678', '', 1, '안녕하세요 문자 본문입니다 ' || i, 1200, 3, 0, 0, '', 0, "
            "DATETIME('2026-01-01', '+' || (i * 37) || ' seconds') FROM n",
            {std::string(hvsim::kDemoUser), int64_t{kStoredRows}}));
        ASSERT_TRUE(db.ExecQuery("COMMIT"));
    }

    int ProgramCacheBytes()
    {
        int used = 0;
        int highest = 0;
        sqlite3_db_status(m_dlg->GetDB().Connection().handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return used;
    }

    // The rows the program's own connection has written since it opened.
    int64_t ProgramChanges() { return sqlite3_total_changes64(m_dlg->GetDB().Connection().handle()); }
};

TEST_F(TextIndexStartTest, TheLoginWindowShowsAndTheUserLogsInWhileTheTextIndexesAreBuilt)
{
    // The login window has been drawn: the start did not wait for the
    // indexes of the long history.
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        EXPECT_FALSE(HasTextIndex(db, TextIndexTable::SmsLog));
        EXPECT_FALSE(HasTextIndex(db, TextIndexTable::CallLog));
    }
    Shot(Login(), "text_index_login");

    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShownOnScreen(); }, 60s));
    Shot(*m_dlg, "text_index_main_window");

    ASSERT_TRUE(PumpUntil([&] { return AllIndexesWhole(ProgramFolder()); }, 240s));
    // Not one entry of the indexes went through the program's connection,
    // whose work runs between the window's paints and events: the login
    // and its downloads write a few hundred rows, the build one entry per
    // stored row.
    EXPECT_LT(ProgramChanges(), kStoredRows);
    // The build's pages leave the program's cache once it is done.
    EXPECT_TRUE(PumpUntil([&] { return ProgramCacheBytes() < kIdleCacheBytes; }, 30s)) << ProgramCacheBytes();
    CQDBManager db;
    std::string error;
    ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
    for (const TextIndexLayout &layout : TextIndexLayouts()) {
        // The index agrees with its table, row for row.
        EXPECT_TRUE(db.ExecQuery("INSERT INTO " + layout.strIndex + "(" + layout.strIndex +
                                 ", rank) VALUES('integrity-check', 1)"))
            << layout.strTable;
        EXPECT_FALSE(IsTextIndexBeingBuilt(db, layout.table)) << layout.strTable;
    }
    int filled = 0;
    ASSERT_EQ(db.GetCount_ByQuery("SELECT COUNT(*) FROM SmsLog_fts_docsize", &filled), DBRET_OK);
    EXPECT_GE(filled, kStoredRows);
    const std::string log = LogText();
    EXPECT_NE(log.find("SmsLog 검색 색인 생성 완료"), std::string::npos);
    EXPECT_NE(log.find("CallLog 검색 색인 생성 완료"), std::string::npos);
}

using TextIndexCatchUpTest = MainWindowLoginTest;

// The message history downloaded again whole (as 새로고침 does once asked)
// writes no entry of its text index: a search right after finds every
// message by reading the table, the index is built again beside, and a
// search once it is whole finds the same messages through it.
TEST_F(TextIndexCatchUpTest, AHistoryDownloadedAgainIsSearchedWholeWhileItsIndexCatchesUpAndAfter)
{
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShownOnScreen(); }, 60s));
    ASSERT_TRUE(PumpUntil([&] { return AllIndexesWhole(ProgramFolder()); }, 60s));
    Json::Value seed(Json::objectValue);
    seed["user"] = hvsim::kDemoUser;
    seed["calls"] = 0;
    seed["messages"] = 1500;
    ASSERT_EQ(m_admin.Admin("seed-history", seed).status, 200);

    CQDBManager &db = m_dlg->GetDB();
    const auto found = [&] {
        CSmsLogTbDataList list;
        EXPECT_EQ(db.SmsLog_SearchList("", 0, "메시지 12", list), DBRET_OK);
        std::vector<int64_t> numbers;
        for (const auto &rec : list.m_listData)
            numbers.push_back(rec->m_llSmsLogNo);
        return numbers;
    };
    ASSERT_TRUE(m_dlg->GetService().CallLog().Download_SmsLogAll(1));
    EXPECT_FALSE(HasTextIndex(db, TextIndexTable::SmsLog));
    const std::vector<int64_t> meanwhile = found();
    // "메시지 12", "메시지 120" to "메시지 129", "메시지 1200" to "메시지 1299".
    EXPECT_EQ(meanwhile.size(), 111u);

    ASSERT_TRUE(PumpUntil([&] { return AllIndexesWhole(ProgramFolder()); }, 120s));
    EXPECT_TRUE(CTextMatch(db, TextIndexTable::SmsLog, {"szMessage"}, "메시지 12", 0).UsesIndex());
    EXPECT_EQ(found(), meanwhile);
    EXPECT_NE(LogText().find("SmsLog 검색 색인 생성 완료"), std::string::npos);
}

} // namespace
} // namespace main_window_test
