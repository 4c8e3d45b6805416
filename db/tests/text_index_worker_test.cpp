// The text indexes a long history lacks are built on a connection of their
// own while the program's connection goes on writing: every write of the
// program's gets through, the indexes end whole and hold what was written
// meanwhile, and a program that ends mid-build leaves a build the next
// start takes up.
#include "CStartDatabase.h"
#include "db_fixture.h"
#include "schema_upgrade.h"
#include "text_index.h"
#include "text_index_builder.h"
#include "text_match.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace {

const char kUser[] = "user01";
constexpr int64_t kStoredRows = 30000;
// In the messages the program writes while the indexes are built, nowhere
// in the stored ones.
const char kWrittenMeanwhile[] = "빌드중추가문자";

class TextIndexWorkerTest : public DbFolderTest {
protected:
    // A file as an earlier version leaves it: the tables up to date, a long
    // history (nRows calls and messages), no text index; or with its
    // indexes whole, as this version leaves it.
    void SeedOlderHistory(int64_t nRows = kStoredRows, bool bIndexed = false)
    {
        CQDBManager db;
        OpenDelivered(db);
        PrepareDatabaseBeforeTextIndexes(db);
        ASSERT_TRUE(db.ExecQuery("BEGIN"));
        ASSERT_TRUE(StoreHistory(db, nRows));
        ASSERT_TRUE(db.ExecQuery("COMMIT"));
        if (bIndexed)
            Create_TextIndexes(db);
    }

    // nRows calls and nRows messages of the user.
    static bool StoreHistory(CQDBManager& db, int64_t nRows)
    {
        return StoreCalls(db, nRows) && StoreMessages(db, nRows);
    }

    static bool StoreCalls(CQDBManager& db, int64_t nRows)
    {
        return db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO CallLog SELECT ?1, 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' "
            "seconds'), '01012345678', '0212345678', 200, 3, 0, 0, '홍길동', 0, NULL, 0, 0, '', 0, 0 FROM n",
            {std::string(kUser), nRows});
    }

    static bool StoreMessages(CQDBManager& db, int64_t nRows)
    {
        return db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO SmsLog SELECT ?1, 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' "
            "seconds'), '0212345678', '01012345678', '', 1, '안녕하세요 문자 본문입니다 ' || i, 1200, 3, 0, 0, "
            "'', 0, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds') FROM n",
            {std::string(kUser), nRows});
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

    // One message stored as the program stores a download's rows: a batch
    // of the program's that looks for the message's key before it inserts.
    static bool WriteMessageInBatch(CQDBManager& db, int64_t no)
    {
        db.BeginTransaction("WriteMessageInBatch");
        int nHeld = -1;
        const bool bLooked = db.GetCount_ByQuery("SELECT COUNT(*) FROM SmsLog WHERE szUserID = ? AND nSmsLogNo = ?",
                                                 {std::string(kUser), no}, &nHeld) == DBRET_OK;
        const bool bStored =
            db.ExecQuery("INSERT INTO SmsLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, "
                         "szCalleePhone, szReplyPhone, nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, "
                         "szPeerName, nReserveGroupNo, dtReserveTime) VALUES(?1, ?2, 2, '2026-06-01 10:00:00', "
                         "'0212345678', '01012345678', '', 1, ?3, 1200, 3, 0, 0, '', 0, '2026-06-01 10:00:00')",
                         {std::string(kUser), no, std::string(kWrittenMeanwhile) + " " + std::to_string(no)});
        return db.CommitTransaction("WriteMessageInBatch") && bLooked && nHeld == 0 && bStored;
    }

    // The build of every missing index runs while the program's connection
    // writes a message after another with write, a few milliseconds apart:
    // not one is refused for the build's lock. How many were written.
    int64_t WriteWhileTheBuildRuns(CStartDatabase& start, bool (*write)(CQDBManager&, int64_t))
    {
        start.Begin(m_folder, false);
        std::string error;
        EXPECT_TRUE(start.Wait(error)) << error;
        EXPECT_TRUE(start.TextIndexesMissing());
        std::atomic<bool> ended{false};
        start.BeginTextIndexBuild([&] { ended = true; });
        int64_t written = 0;
        while (!ended.load()) {
            if (!write(start.DB(), 7000000000 + written)) {
                ADD_FAILURE() << "write " << written << " was refused while the build ran";
                return written;
            }
            ++written;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        EXPECT_FALSE(start.TextIndexBuildRunning());
        EXPECT_TRUE(write(start.DB(), 7000000000 + written++));
        return written;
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
    // The program's connection writes event after event as long as the
    // build runs.
    const int64_t written = WriteWhileTheBuildRuns(start, &WriteMessage);
    if (HasFailure())
        return;
    ExpectEveryIndexWholeAndTrue();

    // Whatever was written during the build is found through the index.
    const CTextMatch match(start.DB(), TextIndexTable::SmsLog, {"szMessage"}, kWrittenMeanwhile, 0);
    EXPECT_TRUE(match.UsesIndex());
    EXPECT_EQ(match.CandidateCount(), static_cast<size_t>(written));
}

// A batch of the program's (a download's) reads before it writes: it waits
// for the build's step as a single write does, rather than being refused at
// its first insert with every row of it lost.
TEST_F(TextIndexWorkerTest, TheProgramsBatchesThatReadFirstGetThroughWhileTheIndexesAreBuiltBesideThem)
{
    SeedOlderHistory();
    CStartDatabase start;
    const int64_t written = WriteWhileTheBuildRuns(start, &WriteMessageInBatch);
    if (HasFailure())
        return;
    ExpectEveryIndexWholeAndTrue();
    const CTextMatch match(start.DB(), TextIndexTable::SmsLog, {"szMessage"}, kWrittenMeanwhile, 0);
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

// A whole history replaced with its text index set aside: the replacement
// writes no entry, a search meanwhile reads the table and finds every row,
// those the index does not hold yet too (while it is aside, and while it is
// built again beside), and once the index has caught up a search finds what
// it found before the replacement, through the index.
TEST_F(TextIndexWorkerTest, AHistoryReplacedWithItsIndexAsideIsSearchedWholeMeanwhileAndAfterTheCatchUp)
{
    constexpr int64_t kRows = 2000;
    SeedOlderHistory(kRows, true);
    CStartDatabase start;
    start.Begin(m_folder, false);
    std::string error;
    ASSERT_TRUE(start.Wait(error)) << error;
    ASSERT_FALSE(start.TextIndexesMissing());
    CQDBManager& db = start.DB();
    db.SetUserID(kUser);
    // The messages a search finds, by number, in the list's order.
    const auto found = [&](const std::string& text) {
        CSmsLogTbDataList list;
        EXPECT_EQ(db.SmsLog_SearchList("", 0, text, list), DBRET_OK);
        std::vector<int64_t> numbers;
        for (const auto& rec : list.m_listData)
            numbers.push_back(rec->m_llSmsLogNo);
        return numbers;
    };
    const std::vector<int64_t> before = found("본문입니다 12");
    ASSERT_EQ(before.size(), 111u);  // 12, 120..129, 1200..1299

    {
        CDbTransaction tx(db, "test");
        ASSERT_TRUE(SetTextIndexAside(db, TextIndexTable::SmsLog));
        ASSERT_EQ(db.SmsLog_DelAll(1), DBRET_OK);
        ASSERT_TRUE(db.ExecQuery("DELETE FROM CallLog WHERE szUserID = ?", {std::string(kUser)}));
        ASSERT_TRUE(StoreHistory(db, kRows));
        ASSERT_TRUE(tx.Commit());
    }
    // Aside: no entry was written, and the table is read whole.
    EXPECT_FALSE(HasTextIndex(db, TextIndexTable::SmsLog));
    EXPECT_TRUE(HasTextIndex(db, TextIndexTable::CallLog));
    ASSERT_TRUE(WriteMessage(db, 7000000001));
    EXPECT_FALSE(CTextMatch(db, TextIndexTable::SmsLog, {"szMessage"}, kWrittenMeanwhile, 0).UsesIndex());
    EXPECT_EQ(found(kWrittenMeanwhile), std::vector<int64_t>{7000000001});
    EXPECT_EQ(found("본문입니다 12"), before);

    // Built again a few rows at a time: half way, the rows not yet filled
    // are found as well.
    {
        CTextIndexBuilder builder(db, 500);
        ASSERT_TRUE(builder.Step());  // begun
        ASSERT_TRUE(builder.Step());  // the first 500 rows filled
        ASSERT_TRUE(IsTextIndexBeingBuilt(db, TextIndexTable::SmsLog));
        ASSERT_TRUE(WriteMessage(db, 7000000002));
        EXPECT_EQ(found(kWrittenMeanwhile), (std::vector<int64_t>{7000000002, 7000000001}));
        EXPECT_EQ(found("본문입니다 12"), before);
    }

    // The catch-up the program asks for once such a batch is committed goes
    // on with that build beside, to the end.
    std::atomic<bool> ended{false};
    start.CatchUpTextIndexes([&] { ended = true; });
    ASSERT_TRUE(WaitFor([&] { return ended.load(); }));
    ExpectEveryIndexWholeAndTrue();
    EXPECT_TRUE(CTextMatch(db, TextIndexTable::SmsLog, {"szMessage"}, "본문입니다 12", 0).UsesIndex());
    EXPECT_EQ(found("본문입니다 12"), before);
    EXPECT_EQ(found(kWrittenMeanwhile), (std::vector<int64_t>{7000000002, 7000000001}));
}

// A catch-up asked for while a build runs is made by that build, however
// late it comes; with every index whole nothing starts.
TEST_F(TextIndexWorkerTest, ACatchUpAskedForWhileABuildRunsIsMadeByIt)
{
    SeedOlderHistory(2000);
    CStartDatabase start;
    start.Begin(m_folder, false);
    std::string error;
    ASSERT_TRUE(start.Wait(error)) << error;
    std::atomic<int> ends{0};
    start.BeginTextIndexBuild([&] { ++ends; });
    // The message table's index set aside again as soon as it is whole,
    // while the build goes on with the others.
    ASSERT_TRUE(WaitFor([&] { return HasTextIndex(start.DB(), TextIndexTable::SmsLog) || ends.load() > 0; }));
    {
        CDbTransaction tx(start.DB(), "test");
        ASSERT_TRUE(SetTextIndexAside(start.DB(), TextIndexTable::SmsLog));
        ASSERT_TRUE(tx.Commit());
    }
    start.CatchUpTextIndexes([&] { ++ends; });
    ASSERT_TRUE(WaitFor([&] { return ends.load() > 0 && !start.TextIndexBuildRunning(); }));
    ExpectEveryIndexWholeAndTrue();
    // Whole: a catch-up starts nothing.
    start.CatchUpTextIndexes([&] { ++ends; });
    EXPECT_FALSE(start.TextIndexBuildRunning());
}

// Once the program has waited for the file's lock (as while a build ran
// beside it, or any write of another connection), a history replaced with
// its index aside has that index built again, and no other: the address
// book's, the memos' and the other history's stay as they were. A look at
// an index the build gave up (giving way to the program) had been taken for
// a missing index, and every whole one was dropped and built anew.
TEST_F(TextIndexWorkerTest, AHistoryReplacedWithItsIndexAsideHasThatIndexAloneBuiltAgain)
{
    constexpr int64_t kRows = 2000;
    {
        CQDBManager db;
        OpenDelivered(db);
        PrepareDatabaseBeforeTextIndexes(db);
        ASSERT_TRUE(db.ExecQuery("BEGIN"));
        ASSERT_TRUE(StoreHistory(db, kRows));
        ASSERT_TRUE(db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO Address(szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone, szCompany) "
            "SELECT ?1, 1, 0, 1000 + i, '고객 ' || i, '010' || (20000000 + i), '회사 ' || (i % 50) FROM n",
            {std::string(kUser), kRows}));
        ASSERT_TRUE(db.ExecQuery("COMMIT"));
        Create_TextIndexes(db);
    }
    CStartDatabase start;
    start.Begin(m_folder, false);
    std::string error;
    ASSERT_TRUE(start.Wait(error)) << error;
    ASSERT_FALSE(start.TextIndexesMissing());
    CQDBManager& db = start.DB();
    db.SetUserID(kUser);
    // The program's connection waits for a lock another connection holds,
    // until its wait gives up.
    {
        CppSQLite3DB other;
        other.open((m_folder + CStartDatabase::kFileName).c_str());
        other.execDML("BEGIN IMMEDIATE;");
        EXPECT_FALSE(db.ExecQuery("BEGIN IMMEDIATE"));
        other.execDML("ROLLBACK;");
    }

    struct Refresh {
        const char* name;
        TextIndexTable aside;
        const char* replaced;
    };
    const std::vector<Refresh> refreshes = {
        {"calls downloaded again", TextIndexTable::CallLog, "DELETE FROM CallLog WHERE szUserID = ?"},
        {"messages downloaded again", TextIndexTable::SmsLog, "DELETE FROM SmsLog WHERE szUserID = ?"},
        {"calls downloaded again once more", TextIndexTable::CallLog, "DELETE FROM CallLog WHERE szUserID = ?"},
    };
    for (const Refresh& refresh : refreshes) {
        SCOPED_TRACE(refresh.name);
        std::map<TextIndexTable, int64_t> before;
        for (const TextIndexLayout& layout : TextIndexLayouts())
            before[layout.table] = TextIndexBuildsBegun(layout.table);
        {
            CDbTransaction tx(db, "test");
            ASSERT_TRUE(SetTextIndexAside(db, refresh.aside));
            ASSERT_TRUE(db.ExecQuery(refresh.replaced, {std::string(kUser)}));
            ASSERT_TRUE(refresh.aside == TextIndexTable::CallLog ? StoreCalls(db, kRows) : StoreMessages(db, kRows));
            ASSERT_TRUE(tx.Commit());
        }
        std::atomic<bool> ended{false};
        start.CatchUpTextIndexes([&] { ended = true; });
        ASSERT_TRUE(WaitFor([&] { return ended.load() && !start.TextIndexBuildRunning(); }));
        for (const TextIndexLayout& layout : TextIndexLayouts()) {
            SCOPED_TRACE(layout.strTable);
            EXPECT_EQ(TextIndexBuildsBegun(layout.table) - before[layout.table], layout.table == refresh.aside ? 1 : 0);
        }
        ExpectEveryIndexWholeAndTrue();
    }
}

}  // namespace
