/*
 * Runs the SQLite wrapper against the real engine, on in-memory databases or on files in the temp
 * directory where opening, backup or journals need one. Values go in through bound parameters and
 * come back through query rows, so each round trip covers both directions. Other tests pin how
 * long a query holds its statement, which thread's steps reach the hook, and which failures throw.
 * The last test drives the engine's C interface directly through a file system layer of its own.
 */
#include "CppSQLite3.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

TEST(Tessin, BoundValuesRoundTripExactly)
{
    CppSQLite3DB db;
    db.open(":memory:");
    db.execDML("CREATE TABLE t (szName VARCHAR(30), nNo INT)");
    // The quote and the semicolon would break out of a literal if this were pasted into SQL.
    // Bound, it is plain data, and = gives % and _ no wildcard meaning.
    const std::string tricky = "o'brien %_; DROP TABLE t; --";
    auto ins = db.compileStatement("INSERT INTO t VALUES (?, ?)");
    ins.bind(1, tricky);
    // Too large for 32 bits, so narrowing to int on the way in or out would show up as a different
    // number.
    ins.bind(2, int64_t{9000000000LL});
    EXPECT_EQ(ins.execDML(), 1);

    auto sel = db.compileStatement("SELECT szName, nNo FROM t WHERE szName = ?");
    sel.bind(1, tricky);
    auto q = sel.execQuery();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getStringField(0), tricky);
    EXPECT_EQ(q.getInt64Field(1), 9000000000LL);
    q.nextRow();
    EXPECT_TRUE(q.eof());
}

TEST(Tessin, TextsBoundWithoutACopyRoundTripAndEmptyStaysText)
{
    CppSQLite3DB db;
    db.open(":memory:");
    db.execDML("CREATE TABLE t (a TEXT, b TEXT)");
    // The explicit length keeps the embedded NUL: 3 bytes of UTF-8, the NUL, then 3 more. Without
    // it the string would end after the first character.
    const std::string withNul("가\0나", 7);
    auto ins = db.compileStatement("INSERT INTO t VALUES (?, ?)");
    // Both views stay valid until execDML has run, as a binding without a copy requires.
    ins.bindNoCopy(1, withNul);
    // A default view has a null data pointer, which SQLite's own text binding would store as NULL.
    // The wrapper has to keep it an empty text.
    ins.bindNoCopy(2, std::string_view());
    EXPECT_EQ(ins.execDML(), 1);
    auto q = db.execQuery("SELECT a, b IS NULL, length(b) FROM t");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getStringField(0), withNul);
    // This is the check that tells empty from NULL: length(NULL) is NULL too, and getIntField
    // would read that as its default 0.
    EXPECT_EQ(q.getIntField(1), 0);
    EXPECT_EQ(q.getIntField(2), 0);
}

TEST(Tessin, NullsReadAsTheGivenNullValue)
{
    CppSQLite3DB db;
    db.open(":memory:");
    // An aggregate without GROUP BY yields one row even when WHERE drops all input, and MAX over
    // no rows is NULL. That gives a row of three NULLs.
    auto q = db.execQuery("SELECT NULL, NULL, MAX(1) WHERE 0");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getIntField(0, -7), -7);
    EXPECT_EQ(q.getStringField(1, "x"), "x");
    EXPECT_TRUE(q.fieldIsNull(2));
}

TEST(Tessin, OnlyANullReadsAsTheNullText)
{
    struct Case {
        const char *value;
        std::string expected;
    };
    // An empty text and an empty blob are both values, so they read as "" and not as the null
    // text; the integer 12 is converted to text.
    const Case cases[] = {{"NULL", "x"}, {"''", ""}, {"x''", ""}, {"12", "12"}, {"'가나'", "가나"}};
    CppSQLite3DB db;
    db.open(":memory:");
    for (const Case &c : cases) {
        // The literal goes into the SQL itself because its storage type is what is tested; bound
        // as a string, each case would arrive as text.
        auto q = db.execQuery(std::string("SELECT ") + c.value);
        ASSERT_FALSE(q.eof()) << c.value;
        EXPECT_EQ(q.getStringField(0, "x"), c.expected) << c.value;
    }
}

TEST(Tessin, EngineFailuresThrowWithCodeAndMessage)
{
    CppSQLite3DB db;
    db.open(":memory:");
    try {
        // The table does not exist, so the engine refuses the statement, and its message names the
        // table.
        db.execDML("INSERT INTO missing VALUES (1)");
        FAIL() << "no exception";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_NE(e.errorCode(), 0);
        EXPECT_NE(std::string(e.errorMessage()).find("missing"), std::string::npos);
    }
}

TEST(Tessin, StatementIsReusableAfterAQueryEnds)
{
    CppSQLite3DB db;
    db.open(":memory:");
    db.execDML("CREATE TABLE t (n INT)");
    auto ins = db.compileStatement("INSERT INTO t VALUES (?)");
    for (int i = 0; i < 5; ++i) {
        // SQLite refuses to bind to a statement that is still mid-run, so execDML must leave it
        // rewound for the next pass.
        ins.bind(1, i);
        ins.execDML();
    }
    auto sel = db.compileStatement("SELECT count(*) FROM t WHERE n >= ?");
    for (int i = 0; i < 3; ++i) {
        sel.bind(1, i);
        {
            // The query shares the statement, which makes inUse true. Its destructor at the end of
            // this scope resets the statement, so the next pass can bind again.
            auto q = sel.execQuery();
            EXPECT_TRUE(sel.inUse());
            // The rows hold 0 to 4, so n >= 1 leaves 4 of them, which is 5 - 1.
            EXPECT_EQ(q.getIntField(0), 5 - i);
        }
        EXPECT_FALSE(sel.inUse());
    }
}

// The hook keeps the windows of the thread that set it painted: a statement
// that another thread steps (a commit handed aside) calls nothing there.
TEST(Tessin, TheStepHookRunsOnlyForStepsOfTheThreadThatSetIt)
{
    CppSQLite3DB db;
    db.open(":memory:");
    db.execDML("CREATE TABLE t (n INT)");
    // Compiled before the hook is set, to show that statements share the connection's hook slot
    // and do not keep the hook of their creation.
    auto ins = db.compileStatement("INSERT INTO t VALUES (1)");
    int nCalls = 0;
    db.setStepHook([&] { ++nCalls; });
    // The join comes before nCalls is read, so the plain int needs no lock.
    std::thread([&] {
        db.execDML("INSERT INTO t VALUES (2)");
        ins.execDML();
        db.execQuery("SELECT n FROM t").nextRow();
    }).join();
    EXPECT_EQ(nCalls, 0);
    db.execDML("INSERT INTO t VALUES (3)");
    ins.execDML();
    // Each of the two inserts on this thread takes a single step.
    EXPECT_EQ(nCalls, 2);
    {
        auto q = db.execQuery("SELECT n FROM t ORDER BY n");
        // execQuery already steps to the first row, and nextRow then adds one more call.
        EXPECT_EQ(nCalls, 3);
        q.nextRow();
        EXPECT_EQ(nCalls, 4);
    }
    // Two rows came from the other thread and two from this one.
    EXPECT_EQ(db.execQuery("SELECT count(*) FROM t").getIntField(0), 4);
}

TEST(Tessin, OpenRefusesAFileThatIsNotADatabase)
{
    const auto path = std::filesystem::temp_directory_path() / "tessin_not_a_db.dat";
    {
        // The scope closes the stream, so the text is on disk before the database open reads it.
        std::ofstream f(path, std::ios::binary);
        f << "this is not an SQLite file, just some text that is long enough to look like a header";
    }
    CppSQLite3DB db;
    // SQLite's open call does not read the header, so the wrapper has to touch the file before
    // returning for the failure to appear here.
    EXPECT_THROW(db.open(path.string(), CppSQLite3DB::OpenMode::ReadWrite), CppSQLite3Exception);
    EXPECT_FALSE(db.isOpen());
    std::filesystem::remove(path);
}

TEST(Tessin, ReadOnlyOpenDoesNotCreateAMissingFile)
{
    const auto path = std::filesystem::temp_directory_path() / "tessin_missing.dat";
    // A file left by an earlier run would let the open succeed.
    std::filesystem::remove(path);
    CppSQLite3DB db;
    EXPECT_THROW(db.open(path.string(), CppSQLite3DB::OpenMode::ReadOnly), CppSQLite3Exception);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Tessin, BackupCopiesTheLiveDatabaseAndRefusesDuringAWrite)
{
    // The process id keeps test runs that overlap from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("tessin_backup_" + std::to_string(::getpid()) + ".dat");
    {
        // An older database at the target: the copy must replace it whole.
        CppSQLite3DB old;
        old.open(path.string());
        old.execDML("CREATE TABLE stale (x INT)");
    }
    CppSQLite3DB db;
    db.open(":memory:");
    db.execDML("CREATE TABLE t (n INT)");
    db.execDML("INSERT INTO t VALUES (9000000000)");
    {
        // A read in progress on the same connection does not stop the copy.
        auto reading = db.execQuery("SELECT n FROM t");
        db.backupTo(path.string());
    }
    {
        CppSQLite3DB copy;
        copy.open(path.string(), CppSQLite3DB::OpenMode::ReadOnly);
        // A copy merged into the old file would still have this table.
        EXPECT_FALSE(copy.tableExists("stale"));
        auto q = copy.execQuery("SELECT n FROM t");
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.getInt64Field(0), 9000000000LL);
    }

    db.execDML("BEGIN");
    // BEGIN alone is deferred and takes no write lock; the insert is what starts the write
    // transaction that backupTo must refuse.
    db.execDML("INSERT INTO t VALUES (1)");
    EXPECT_THROW(db.backupTo(path.string()), CppSQLite3Exception);
    db.execDML("ROLLBACK");
    std::filesystem::remove(path);
}

// The platform's file system with a count of the statement journals it was
// asked to open: one is opened only when a statement's undo outgrows memory.
struct StatementJournalCount {
    // Must be set before the counting layer is registered, since Open forwards through it.
    static inline sqlite3_vfs* base = nullptr;
    static inline int opened = 0;
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        // SQLite marks a statement journal with this flag; the main file and the rollback journal
        // pass through uncounted.
        if (flags & SQLITE_OPEN_SUBJOURNAL)
            ++opened;
        // Passes base, not the layer it was called on, so the platform's function sees its own
        // object.
        return base->xOpen(base, name, file, flags, outFlags);
    }
};

TEST(Tessin, AStatementsSmallUndoStaysInMemoryAndALargeOneMovesToItsFile)
{
    // The engine takes its settings before its first use.
    CppSQLite3DB first;
    first.open(":memory:");

    // Static because SQLite keeps a pointer to the registered structure and does not copy it.
    static sqlite3_vfs counting;
    StatementJournalCount::base = sqlite3_vfs_find(nullptr);
    // Copying the platform's layer takes over its other callbacks and its file object size, so
    // only the name and the open call differ.
    counting = *StatementJournalCount::base;
    counting.zName = "tessin_statement_journal_count";
    counting.xOpen = &StatementJournalCount::Open;
    // The 0 keeps it from becoming the default, so only a connection that asks for it by name is
    // counted.
    ASSERT_EQ(sqlite3_vfs_register(&counting, 0), SQLITE_OK);

    const auto path =
        std::filesystem::temp_directory_path() / ("tessin_statement_journal_" + std::to_string(::getpid()) + ".dat");
    std::filesystem::remove(path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, counting.zName),
              SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    // A failed ASSERT here returns from the lambda only, so the test goes on with its next
    // statement.
    auto exec = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    // A change of several rows that a constraint may stop half-way, with a
    // trigger besides, keeps a statement journal (as an insert into CallLog).
    exec("CREATE TABLE t (id INTEGER PRIMARY KEY, n INT NOT NULL, pad TEXT)");
    exec("CREATE TABLE changes (id INT)");
    exec("CREATE TRIGGER t_changed AFTER UPDATE ON t BEGIN INSERT INTO changes VALUES (new.id); END");
    // Each row carries 200 characters of padding, so about 20 rows fill a 4 KB page and 400 rows
    // take about 20 pages.
    exec("WITH RECURSIVE i(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM i WHERE x < 2000) "
         "INSERT INTO t SELECT x, 0, printf('%.200c', 'x') FROM i");
    // Openings during the setup do not count.
    StatementJournalCount::opened = 0;
    // The second update changes some 20 pages (80 KB) that the first
    // already changed in the same transaction: they go to its undo.
    exec("BEGIN");
    exec("UPDATE t SET n = n + 1 WHERE id <= 400");
    exec("UPDATE t SET n = n + 1 WHERE id <= 400");
    exec("COMMIT");
    EXPECT_EQ(StatementJournalCount::opened, 0);

    // An undo of some 500 pages (2 MB) outgrows the memory and moves to its
    // file: the statement still works, on a disk with all the room it needs.
    exec("WITH RECURSIVE i(x) AS (SELECT 2001 UNION ALL SELECT x + 1 FROM i WHERE x < 12000) "
         "INSERT INTO t SELECT x, 0, printf('%.200c', 'x') FROM i");
    exec("BEGIN");
    // Touches the pages for the first time in this transaction, so the update after it has to save
    // them again for its own undo.
    exec("UPDATE t SET n = n + 1");
    EXPECT_EQ(sqlite3_exec(raw, "UPDATE t SET n = n + 1", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    exec("COMMIT");
    // The count covers the small transaction as well, so the one opening belongs to the large one.
    EXPECT_EQ(StatementJournalCount::opened, 1);

    // The connection uses the counting layer until it closes, so it has to go before the layer is
    // unregistered.
    db.reset();
    sqlite3_vfs_unregister(&counting);
    std::filesystem::remove(path);
}

}  // namespace
