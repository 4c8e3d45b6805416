// The text indexes a long history lacks are built on a connection of their
// own while the program's connection goes on writing: every write of the
// program's gets through, the indexes end whole and hold what was written
// meanwhile, and a program that ends mid-build leaves a build the next
// start takes up.
#include "CStartDatabase.h"
#include "db_fixture.h"
#include "schema_upgrade.h"
#include "text_index.h"
#include "text_match.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const char kUser[] = "user01";
constexpr int64_t kStoredRows = 30000;
// In the messages the program writes while the indexes are built, nowhere
// in the stored ones.
const char kWrittenMeanwhile[] = "빌드중추가문자";

class TextIndexWorkerTest : public DbFolderTest {
protected:
    // A file as an earlier version leaves it: the tables up to date, a long
    // history, no text index.
    void SeedOlderHistory()
    {
        CQDBManager db;
        OpenDelivered(db);
        PrepareDatabaseBeforeTextIndexes(db);
        ASSERT_TRUE(db.ExecQuery("BEGIN"));
        ASSERT_TRUE(db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO CallLog SELECT ?1, 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds'), "
            "'01012345678', '0212345678', 200, 3, 0, 0, '홍길동', 0, NULL, 0, 0, '', 0, 0 FROM n",
            {std::string(kUser), kStoredRows}));
        ASSERT_TRUE(db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO SmsLog SELECT ?1, 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds'), "
            "'0212345678', '01012345678', '', 1, '안녕하세요 문자 본문입니다 ' || i, 1200, 3, 0, 0, '', 0, "
            "DATETIME('2026-01-01', '+' || (i * 37) || ' seconds') FROM n",
            {std::string(kUser), kStoredRows}));
        ASSERT_TRUE(db.ExecQuery("COMMIT"));
    }

    // One message stored as the program stores an event: in a transaction.
    static bool WriteMessage(CQDBManager& db, int64_t no)
    {
        return db.ExecQuery("BEGIN IMMEDIATE") &&
               db.ExecQuery("INSERT INTO SmsLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, "
                            "szCalleePhone, szReplyPhone, nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, "
                            "szPeerName, nReserveGroupNo, dtReserveTime) VALUES(?1, ?2, 2, '2026-06-01 10:00:00', "
                            "'0212345678', '01012345678', '', 1, ?3, 1200, 3, 0, 0, '', 0, '2026-06-01 10:00:00')",
                            {std::string(kUser), no, std::string(kWrittenMeanwhile) + " " + std::to_string(no)}) &&
               db.ExecQuery("COMMIT");
    }

    // Read through a connection of the test's own.
    void ExpectEveryIndexWholeAndTrue()
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(m_folder, CStartDatabase::kFileName, error)) << error;
        for (const TextIndexLayout& layout : TextIndexLayouts()) {
            SCOPED_TRACE(layout.strTable);
            EXPECT_TRUE(HasTextIndex(db, layout.table));
            EXPECT_FALSE(IsTextIndexBeingBuilt(db, layout.table));
            // The index agrees with its table, row for row.
            EXPECT_TRUE(db.ExecQuery("INSERT INTO " + layout.strIndex + "(" + layout.strIndex +
                                     ", rank) VALUES('integrity-check', 1)"));
        }
    }
};

TEST_F(TextIndexWorkerTest, TheProgramsWritesGetThroughWhileTheIndexesAreBuiltBesideThem)
{
    SeedOlderHistory();
    CStartDatabase start;
    start.Begin(m_folder, false);
    std::string error;
    ASSERT_TRUE(start.Wait(error)) << error;
    ASSERT_TRUE(start.TextIndexesMissing());
    std::atomic<bool> ended{false};
    start.BeginTextIndexBuild([&] { ended = true; });

    // The program's connection writes event after event, a few
    // milliseconds apart, as long as the build runs: not one is refused for
    // the build's lock.
    int64_t written = 0;
    while (!ended.load()) {
        ASSERT_TRUE(WriteMessage(start.DB(), 7000000000 + written)) << written;
        ++written;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_FALSE(start.TextIndexBuildRunning());
    ASSERT_TRUE(WriteMessage(start.DB(), 7000000000 + written++));
    ExpectEveryIndexWholeAndTrue();

    // Whatever was written during the build is found through the index.
    const CTextMatch match(start.DB(), TextIndexTable::SmsLog, {"szMessage"}, kWrittenMeanwhile, 0);
    EXPECT_TRUE(match.UsesIndex());
    EXPECT_EQ(match.CandidateCount(), static_cast<size_t>(written));
}

TEST_F(TextIndexWorkerTest, AProgramThatEndsMidBuildLeavesABuildTheNextStartEnds)
{
    SeedOlderHistory();
    {
        CStartDatabase start;
        start.Begin(m_folder, false);
        std::string error;
        ASSERT_TRUE(start.Wait(error)) << error;
        start.BeginTextIndexBuild({});
        // The first index has begun filling: the program ends.
        ASSERT_TRUE(WaitFor([&] {
            CQDBManager db;
            std::string openError;
            return db.OpenDB(m_folder, CStartDatabase::kFileName, openError) &&
                   (IsTextIndexBeingBuilt(db, TextIndexLayouts().front().table) ||
                    HasTextIndex(db, TextIndexLayouts().front().table));
        }));
    }
    CStartDatabase next;
    next.Begin(m_folder, false);
    std::string error;
    ASSERT_TRUE(next.Wait(error)) << error;
    ASSERT_TRUE(next.TextIndexesMissing());
    std::atomic<bool> ended{false};
    next.BeginTextIndexBuild([&] { ended = true; });
    ASSERT_TRUE(WaitFor([&] { return ended.load(); }));
    ExpectEveryIndexWholeAndTrue();
}

}  // namespace
