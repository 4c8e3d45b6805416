/*
 * Drives CQDBManager and CDbTransaction against SQLite files in the fixture's folder and checks
 * what a caller, a second connection and the daily log see. Most tests open a database through a
 * fixture helper, act, then compare result codes, row counts or the text of ReadLogFile(). Tests
 * that read the log call SetLogEnable(true) before opening. Table-driven tests loop over local
 * Case structs, and where one case's log or rows would mislead the next, the loop empties the Log
 * folder or rebuilds the fixture first. Threads, a second connection and a progress handler stand
 * in for the program's workers.
 */
#include "db_fixture.h"
#include "schema_upgrade.h"
#include "text_index.h"
#include "text_index_builder.h"

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

using DbCoreTest = DbFolderTest;

// Covers two kinds of refusal: a path that cannot be opened as a file (missing, or a folder) gets
// the message that it does not exist or is in use, and a file with unusable content gets a message
// that carries its location.
TEST_F(DbCoreTest, OpenRefusesBadFilesWithAReasonAndNoCrash)
{
    // make receives a path where nothing exists and leaves the bad file there; expectedError is a
    // fragment of the message, not the whole of it.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* expectedError;
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "파일이 존재하지 않거나 다른 프로그램에서 사용 중 입니다.\n("},
        {"not a database",
         [](const fs::path& p) {
             // 4096 bytes of 'x' lack the header string that starts every SQLite file, so the
             // content is refused although the size is plausible.
             std::ofstream(p, std::ios::binary) << std::string(4096, 'x');
         },
         "\n파일 위치="},
        {"truncated",
         [&](const fs::path& p) {
             fs::copy_file(m_dir / "Halvick.dat", p);
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         "\n파일 위치="},
        // Cut inside its last page, which the engine itself does not see
        // at its opening. It leaves an empty write-ahead log beside such a
        // file as soon as it reads it; that is no write under way.
        {"cut inside its last page, in write-ahead-log mode",
         [&](const fs::path& p) {
             fs::copy_file(m_dir / "Halvick.dat", p);
             {
                 // The inner scope closes this connection before the file is cut. Closing the last
                 // connection copies the write-ahead log into the main file; cut earlier, the file
                 // would not yet hold all the Filler pages.
                 CppSQLite3DB db;
                 db.open(p.string());
                 db.execQuery("PRAGMA journal_mode = WAL");
                 db.execDML("CREATE TABLE Filler(v)");
                 for (int i = 0; i < 20; ++i)
                     db.execDML("INSERT INTO Filler VALUES(randomblob(4000))");
             }
             // SQLite pages are at least 512 bytes, so taking off 100 bytes leaves the last page
             // incomplete without removing a whole page.
             fs::resize_file(p, fs::file_size(p) - 100);
         },
         "\n파일 위치="},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         "파일이 존재하지 않거나 다른 프로그램에서 사용 중 입니다.\n("},
    };
    for (const auto& c : cases) {
        const fs::path path = m_dir / "Broken.dat";
        // The cases share one name, and the last leaves a folder there, so remove_all is used
        // because it takes away files and folders alike.
        fs::remove_all(path);
        c.make(path);
        CQDBManager db;
        std::string error;
        EXPECT_FALSE(db.OpenDB(m_folder, "Broken.dat", error)) << c.name;
        EXPECT_FALSE(db.IsOpen()) << c.name;
        // The folder is kept although the opening failed, so a caller can still ask where the
        // database was looked for.
        EXPECT_EQ(db.GetDBFolder(), m_folder) << c.name;
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(path.string()), std::string::npos) << c.name << ": " << error;
    }
}

// A lock held elsewhere must surface as a refusal carrying the engine's own "locked" text, so that
// it can be told from a damaged file.
TEST_F(DbCoreTest, OpenRefusesAFileThatAnotherProgramHoldsLocked)
{
    CppSQLite3DB other;
    other.open((m_dir / "Halvick.dat").string());
    // An exclusive transaction in rollback-journal mode keeps other connections from even reading,
    // so OpenDB meets the lock at its first read. It is held until the rollback below, after the
    // attempt is over.
    other.execDML("begin exclusive transaction;");
    other.execDML("INSERT INTO SysConfig VALUES('', 'G', 'N', 'V')");

    CQDBManager db;
    std::string error;
    EXPECT_FALSE(db.OpenDB(m_folder, "Halvick.dat", error));
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    other.execDML("rollback;");
}

// The program's own connections (the text-index worker, the add-in's) open
// the file while another grows it. The engine writes a write's first page,
// which states the new size, before the pages past the old end, so for a
// moment the file looks cut short; such a file is not refused.
TEST_F(DbCoreTest, AFileAnotherConnectionIsGrowingOpens)
{
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "Halvick.dat").string().c_str(), &writer), SQLITE_OK);
    // With wal_autocheckpoint=1 a commit triggers a checkpoint as soon as the log holds one page,
    // so the main file itself keeps growing. With the default threshold it would grow rarely and
    // the openings would seldom meet the short moment.
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=1; CREATE TABLE Growing(v)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::atomic<bool> stop{false};
    std::atomic<int> commits{0};
    // From here until the join the writer connection belongs to this thread. A failed insert is
    // not counted, so commits measures real growth.
    std::thread grow([&] {
        while (!stop) {
            if (sqlite3_exec(writer, "INSERT INTO Growing VALUES(randomblob(16384))", nullptr, nullptr, nullptr) ==
                SQLITE_OK)
                ++commits;
        }
    });
    int refused = 0;
    std::string lastError;
    // The loop ends only when both hold: at least 400 openings were tried and at least 200 commits
    // were made. Were the count of openings alone enough, a slow writer could leave them all on a
    // file that hardly changed.
    for (int i = 0; i < 400 || commits < 200; ++i) {
        CQDBManager db;
        std::string error;
        if (!db.OpenDB(m_folder, "Halvick.dat", error)) {
            ++refused;
            lastError = error;
        }
    }
    // The order matters: the thread must have left its loop and been joined before the connection
    // is closed, or it would use a closed handle.
    stop = true;
    grow.join();
    sqlite3_close(writer);
    EXPECT_EQ(refused, 0) << lastError;
}

// Settings are keyed by user, group and name. The users here hold quotes, LIKE wildcards and a
// piece of SQL, which must all be kept as plain data.
TEST_F(DbCoreTest, ValuesWithQuotesAndWildcardsAreStoredAndFoundExactly)
{
    CQDBManager db;
    OpenDelivered(db);
    const std::vector<std::string> users = {"o'neil", "100%", "a_b", "x;DROP TABLE SysConfig;--", "홍'길동"};
    for (const auto& user : users) {
        db.SetUserID(user);
        ASSERT_EQ(db.SysConfig_Set(user, "G'1", "name_%", "value '" + user + "'"), DBRET_OK) << user;
    }
    // A near-miss user must see nothing: '_' and '%' are no wildcards here.
    std::string value = "untouched";
    // On DBRET_NO_ROW the output argument keeps what the caller put in it, so a default set
    // beforehand survives; the "untouched" check below relies on this.
    EXPECT_EQ(db.SysConfig_Get("aXb", "G'1", "name_%", value), DBRET_NO_ROW);
    EXPECT_EQ(db.SysConfig_Get("100", "G'1", "nameX%", value), DBRET_NO_ROW);
    EXPECT_EQ(value, "untouched");
    for (const auto& user : users) {
        ASSERT_EQ(db.SysConfig_Get(user, "G'1", "name_%", value), DBRET_OK) << user;
        EXPECT_EQ(value, "value '" + user + "'");
    }
    // Five users with the same group and name give five rows: none overwrote another, and the DROP
    // TABLE text was stored rather than run.
    EXPECT_EQ(RowCount(db, "SysConfig"), static_cast<int>(users.size()));
}

// An inner commit only ends its own step; the rows reach the file for others when the outermost
// transaction commits.
TEST_F(DbCoreTest, NestedBeginDoesNotCommitTheOuterTransactionEarly)
{
    CQDBManager db;
    OpenDelivered(db);
    CppSQLite3DB reader;
    reader.open((m_dir / "Halvick.dat").string());
    // A second connection sees committed rows only, which makes it the witness here. The query
    // object dies at the end of the call, so no read lock stays behind to block the writer's
    // commit.
    auto visibleRows = [&] { return reader.execQuery("SELECT COUNT(*) FROM SysConfig").getIntField(0); };

    db.BeginTransaction("outer");
    db.ExecQuery("INSERT INTO SysConfig VALUES('', 'G', 'a', '1')");
    db.BeginTransaction("inner");
    db.ExecQuery("INSERT INTO SysConfig VALUES('', 'G', 'b', '2')");
    EXPECT_TRUE(db.CommitTransaction("inner"));
    EXPECT_TRUE(db.InTransaction());
    // Two rows have been inserted and the inner step committed, yet the reader counts 0; after the
    // outer commit it counts 3, the row added between the two commits included.
    EXPECT_EQ(visibleRows(), 0);  // nothing committed yet
    db.ExecQuery("INSERT INTO SysConfig VALUES('', 'G', 'c', '3')");
    EXPECT_TRUE(db.CommitTransaction("outer"));
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(visibleRows(), 3);
}

// CDbTransaction undoes its work when it leaves scope without Commit(). On the outermost level
// that is the whole transaction; inside another it is only what was run since the inner guard was
// made.
TEST_F(DbCoreTest, AGuardLeftWithoutCommitUndoesOnlyItsOwnStatements)
{
    CQDBManager db;
    OpenDelivered(db);
    {
        CDbTransaction tx(db, "alone");
        db.ExecQuery("INSERT INTO SysConfig VALUES('', 'G', 'a', '1')");
    }
    EXPECT_EQ(RowCount(db, "SysConfig"), 0);

    {
        CDbTransaction outer(db, "outer");
        db.ExecQuery("INSERT INTO SysConfig VALUES('', 'G', 'b', '1')");
        {
            CDbTransaction inner(db, "inner");
            db.ExecQuery("INSERT INTO SysConfig VALUES('', 'G', 'c', '1')");
        }  // this step fails
        // The outer transaction must still be usable after the inner one was undone: b, from
        // before the failed step, and d, from after it, are kept, and only c is gone.
        db.ExecQuery("INSERT INTO SysConfig VALUES('', 'G', 'd', '1')");
        EXPECT_TRUE(outer.Commit());
    }
    std::string value;
    EXPECT_EQ(db.SysConfig_Get("", "G", "b", value), DBRET_OK);
    EXPECT_EQ(db.SysConfig_Get("", "G", "c", value), DBRET_NO_ROW);
    EXPECT_EQ(db.SysConfig_Get("", "G", "d", value), DBRET_OK);
    EXPECT_FALSE(db.InTransaction());
}

// A batch that carries many rows is committed through the runner given for
// it (the main window runs it on a thread of its own while it repaints);
// a small batch, and a step inside a batch, commit where they are. A commit
// that fails aside is reported as every other: false, logged, rows gone.
TEST_F(DbCoreTest, ABatchOfManyRowsIsCommittedAsideAndASmallOneHere)
{
    struct Case {
        const char* name;
        int64_t nRows;
        bool bInsideBatch;
        bool bBreaksAtCommit;
        bool bAside;
    };
    // Taken from the class so that the cases stay on both sides of the limit if it changes: kMany
    // - 1 rows commit here, kMany rows go aside.
    const int64_t kMany = CQDBManager::kRowsForCommitAside;
    const Case cases[] = {
        {"one row fewer than many", kMany - 1, false, false, false},
        {"many rows", kMany, false, false, true},
        {"many rows as a step of a batch, committed aside with it", kMany, true, false, true},
        {"many rows that break a deferred rule", kMany, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQDBManager db;
        db.SetLogEnable(true);
        OpenDelivered(db);
        ASSERT_TRUE(db.ExecQuery("PRAGMA foreign_keys = ON"));
        ASSERT_TRUE(db.ExecQuery("CREATE TABLE Parent(id INTEGER PRIMARY KEY)"));
        // A deferred reference is checked at COMMIT and not at the statement, so a batch can run
        // without error and fail only when it is committed, possibly on the other thread.
        ASSERT_TRUE(db.ExecQuery("CREATE TABLE Child(v, p REFERENCES Parent(id) DEFERRABLE INITIALLY DEFERRED)"));
        sqlite3* handle = db.Connection().handle();
        int nAside = 0;
        bool bOpenWhenHanded = false;
        std::thread::id committedOn;
        // The runner joins its thread before it returns, so the commit is over when
        // CommitTransaction goes on, and committedOn can be read without a race.
        db.SetEngineWorkAside([&](const std::function<void()>& work) {
            ++nAside;
            // Autocommit is 0 while a transaction is open, so this records that the COMMIT itself,
            // not something after it, was handed over.
            bOpenWhenHanded = sqlite3_get_autocommit(handle) == 0;
            std::thread([&] {
                committedOn = std::this_thread::get_id();
                work();
            }).join();
        });
        if (c.bInsideBatch)
            db.BeginTransaction("CTest::Batch()");
        db.BeginTransaction("CTest::Rows()");
        // The recursive query yields 1 up to nRows, so one statement adds exactly that many rows.
        // The limit thus counts rows, not statements. A NULL reference breaks no foreign key.
        ASSERT_TRUE(db.ExecQuery("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT INTO Child SELECT i, NULL FROM n",
                                 {DbValue(c.nRows)}));
        if (c.bBreaksAtCommit) {
            // No Parent has id 7. The update succeeds because the check is deferred, and the later
            // commit is what fails.
            ASSERT_TRUE(db.ExecQuery("UPDATE Child SET p = 7 WHERE v = 1"));
        }
        const bool bCommitted = db.CommitTransaction("CTest::Rows()");
        if (c.bInsideBatch) {
            // The step alone reaches the limit but must not be handed over: only the outermost
            // commit writes to the file, and it carries the rows of its steps.
            EXPECT_EQ(nAside, 0) << "a step was handed aside";
            EXPECT_TRUE(db.CommitTransaction("CTest::Batch()"));
        }
        EXPECT_EQ(nAside, c.bAside ? 1 : 0);
        if (c.bAside) {
            EXPECT_TRUE(bOpenWhenHanded) << "the batch was committed before it was handed aside";
            EXPECT_NE(committedOn, std::this_thread::get_id());
        }
        // In the nested case this is the result of the inner step; the batch's own result was
        // checked just above.
        EXPECT_EQ(bCommitted, !c.bBreaksAtCommit);
        EXPECT_FALSE(db.InTransaction());
        // SQLite leaves the transaction open when a deferred foreign key makes COMMIT fail, so the
        // manager has to roll it back. A 1 here shows that it did.
        EXPECT_EQ(sqlite3_get_autocommit(handle), 1) << "the batch was left open";
        EXPECT_EQ(RowCount(db, "Child"), c.bBreaksAtCommit ? 0 : c.nRows);
        if (c.bBreaksAtCommit) {
            // 19 is SQLITE_CONSTRAINT; the error raised on the other thread must still reach the
            // log.
            EXPECT_NE(ReadLogFile().find("CQDBManager::RunTransactionStatement() ERROR. eNo=19"), std::string::npos);
        }
        // The runner refers to locals declared after db, which are destroyed before it, so it is
        // taken out while they still exist.
        db.SetEngineWorkAside(nullptr);
        db.CloseDB();
        // Each case creates Parent and Child anew and so needs a fresh folder. The database is
        // closed first so that the fixture can clear its files, and SetUp leaves the test in the
        // state the framework's final TearDown expects.
        TearDown();
        SetUp();
    }
}

// Long work of the engine goes through the runner; when the runner cannot
// start a thread it runs here, and what the work throws reaches the caller.
TEST_F(DbCoreTest, EngineWorkRunsThroughTheRunnerOrHereWhenNoThreadStarts)
{
    CQDBManager db;
    db.SetLogEnable(true);
    OpenDelivered(db);
    struct Case {
        const char* name;
        bool bRunnerStarts;
        bool bWorkThrows;
    };
    const Case cases[] = {
        {"aside", true, false},
        {"no thread for it", false, false},
        {"aside, the work failing", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int nRuns = 0;
        std::thread::id ranOn;
        db.SetEngineWorkAside([&](const std::function<void()>& work) {
            if (!c.bRunnerStarts)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            std::exception_ptr failure;
            // An exception that leaves a thread's function ends the program, so it is caught
            // there, carried over as an exception_ptr and thrown again after the join on the
            // calling thread.
            std::thread([&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            }).join();
            if (failure)
                std::rethrow_exception(failure);
        });
        const auto work = [&] {
            ++nRuns;
            ranOn = std::this_thread::get_id();
            if (c.bWorkThrows)
                throw std::runtime_error("the copy failed");
        };
        if (c.bWorkThrows) {
            EXPECT_THROW(db.RunEngineWork(work), std::runtime_error);
        } else {
            db.RunEngineWork(work);
        }
        // Exactly one run in every case: the fallback does not repeat work, and a failure of the
        // work itself is not taken for a thread that could not start.
        EXPECT_EQ(nRuns, 1);
        EXPECT_EQ(ranOn != std::this_thread::get_id(), c.bRunnerStarts);
    }
    EXPECT_NE(ReadLogFile().find("CQDBManager::RunEngineWork() 별도 스레드를 시작하지 못함."), std::string::npos);
}

// A commit without a begin returns false. A second begin is logged as an error but still counts as
// a level, so it needs its own commit and both commits return true.
TEST_F(DbCoreTest, TransactionMisuseIsLoggedAndRunsNothing)
{
    CQDBManager db;
    db.SetLogEnable(true);
    OpenDelivered(db);
    EXPECT_FALSE(db.CommitTransaction("CTest::NoBegin()"));
    db.BeginTransaction("CTest::First()");
    db.BeginTransaction("CTest::Second()");
    EXPECT_TRUE(db.CommitTransaction("CTest::Second()"));
    EXPECT_TRUE(db.CommitTransaction("CTest::First()"));
    const std::string log = ReadLogFile();
    EXPECT_NE(log.find("CQDBManager::CommitTransaction() ERROR. 현재 트랜잭션 지정된 상태가 아님. "
                       "strWhere=CTest::NoBegin()"),
              std::string::npos);
    EXPECT_NE(log.find("CQDBManager::BeginTransaction() ERROR. 이미 트랜잭션 지정된 상태임. strWhere=CTest::Second()"),
              std::string::npos);
    EXPECT_FALSE(db.InTransaction());
}

// The log keeps the first two characters of the user identifier and a '~', so "hvuser01" shows as
// 'hv~'. The statement text and the other parameters stay readable.
TEST_F(DbCoreTest, StatementsAreLoggedWithTheUserIdentifierMasked)
{
    CQDBManager db;
    db.SetLogEnable(true);
    OpenDelivered(db);
    db.SetUserID("hvuser01");
    ASSERT_EQ(db.SysConfig_Set("hvuser01", "PROGRAM_USER_OPT", "CidSize", "2"), DBRET_OK);
    const std::string log = ReadLogFile();
    EXPECT_NE(log.find("CQDBManager::ExecQuery() strQuery=INSERT INTO SysConfig VALUES(?, ?, ?, ?) <- ('hv~', "
                       "'PROGRAM_USER_OPT', 'CidSize', '2')"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("hvuser01"), std::string::npos);
}

// What is hidden depends on the setting: a password shows as its length, while an identifier is
// cut to two characters whether it stands in the user, the name or the value column.
TEST_F(DbCoreTest, SettingsStatementsShowASecretAsItsLengthAndIdentifiersMasked)
{
    struct Case {
        std::string user, group, name, value;
        std::string logged; // the parameters as the statement log shows them
        std::string hidden; // text that must not reach the log
    };
    const Case cases[] = {
        {"", "AUTO_LOGIN", "USER_PASSWORD", "9fJ0+rIeytqzjHINT==", "('', 'AUTO_LOGIN', 'USER_PASSWORD', (len=19))",
         "9f"},
        {"", "AUTO_LOGIN", "USER_ID", "kim.lee77", "('', 'AUTO_LOGIN', 'USER_ID', 'ki~')", "kim.lee77"},
        {"", "FIRST_LOGIN_MARK", "park.s99", "1", "('', 'FIRST_LOGIN_MARK', 'pa~', '1')", "park.s99"},
        {"choi.j55", "PROGRAM_USER_OPT", "CidSize", "2", "('ch~', 'PROGRAM_USER_OPT', 'CidSize', '2')", "choi.j55"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group + "/" + c.name);
        // The log is searched as a whole, so lines from an earlier case must be gone before this
        // one writes.
        std::filesystem::remove_all(m_dir / "Log");
        std::filesystem::create_directories(m_dir / "Log");
        CQDBManager db;
        db.SetLogEnable(true);
        OpenDelivered(db);
        ASSERT_EQ(db.SysConfig_Set(c.user, c.group, c.name, c.value), DBRET_OK);
        std::string stored;
        ASSERT_EQ(db.SysConfig_Get(c.user, c.group, c.name, stored), DBRET_OK);
        EXPECT_EQ(stored, c.value);
        ASSERT_EQ(db.SysConfig_Del(c.user, c.group, c.name), DBRET_OK);
        // Read after the set, the get and the delete, so the hidden text is looked for in the
        // lines of all three, though only the INSERT has its exact form checked.
        const std::string log = ReadLogFile();
        EXPECT_NE(log.find("strQuery=INSERT INTO SysConfig VALUES(?, ?, ?, ?) <- " + c.logged), std::string::npos)
            << log;
        EXPECT_EQ(log.find(c.hidden), std::string::npos) << log;
    }
}

// A message, a memo or a to-do note reaches the statement log as its length
// only, as the operations' own lines show it; the rest of the row as it is.
TEST_F(DbCoreTest, MessageMemoAndNoteTextsReachTheStatementLogAsTheirLength)
{
    const std::string text = "비밀 내용 secret-7Q";
    // size() counts bytes, not characters: in UTF-8 the four Korean syllables take 12, the two
    // spaces 2 and "secret-7Q" 9, so the log must show (len=23).
    const std::string length = "(len=" + std::to_string(text.size()) + ")";
    struct Case {
        const char* what;
        std::function<int(CQDBManager&)> write;
        const char* statement; // the statement whose line must show the length
    };
    // Builds a complete message row; the callers pass different numbers so that the cases do not
    // collide on one key.
    const auto message = [&](int64_t no, int block) {
        CSmsLogTbData m;
        m.m_llSmsLogNo = no;
        m.m_nSmsKind = 3;
        m.m_nSmsDirect = 2;
        m.m_strCallerPhone = "01012345678";
        m.m_strCalleePhone = "0212345678";
        m.m_strReplyPhone = "01012345678";
        m.m_nSmsType = 1;
        m.m_strMessage = text;
        m.m_strPeerName = "peer";
        m.m_strSmsTime = "2024-01-02 10:00:00";
        m.m_strReserveTime = m.m_strSmsTime;
        m.m_nBlock = block;
        return m;
    };
    CCallMemoTbData memo;
    memo.m_llCallMemoNo = 5;
    memo.m_nMemoType = 1;
    memo.m_strMemoTitle = "title";
    memo.m_strMemo = text;
    memo.m_strInsTime = "2024-01-01 10:00:00";
    memo.m_strModTime = memo.m_strInsTime;
    CTodoMemoTbData note;
    note.m_strTodoMemo = text;
    note.m_strInsTime = "2024-01-01 10:00:00";
    note.m_strModTime = note.m_strInsTime;
    CAddressTbData entry;
    entry.m_nAgType = 1;
    entry.m_strArName = "홍길동";
    entry.m_strMobilePhone = "01055556666";
    entry.m_strMemo = text;
    // A "changed" case adds its row first, since the update needs one, and drops that result; only
    // the change decides the case.
    const Case cases[] = {
        {"message", [&](CQDBManager& db) { return db.SmsLog_Add(message(1, 0)); }, "INSERT INTO SmsLog"},
        {"message changed", [&](CQDBManager& db) { db.SmsLog_Add(message(2, 0)); return db.SmsLog_Mod(message(2, 0)); },
         "UPDATE SmsLog"},
        {"blocked message", [&](CQDBManager& db) { return db.SmsBlockedLog_Add(message(3, 1)); },
         "INTO SmsBlockedLog"},
        {"call memo", [&](CQDBManager& db) { return db.CallMemo_Add(memo); }, "INSERT INTO CallMemo"},
        {"call memo changed", [&](CQDBManager& db) { db.CallMemo_Add(memo); return db.CallMemo_Mod(memo); },
         "UPDATE CallMemo"},
        {"to-do note", [&](CQDBManager& db) { return db.TodoMemo_Add(&note); }, "INSERT INTO TodoMemo"},
        {"to-do note changed",
         [&](CQDBManager& db) { db.TodoMemo_Add(&note); return db.TodoMemo_Mod(note); }, "UPDATE TodoMemo"},
        {"entry's memo", [&](CQDBManager& db) { return db.Address_Add(entry); }, "INSERT INTO Address"},
        {"saved message", [&](CQDBManager& db) { return db.SysConfig_Set("user1", "USERDATA", "MyLmsMsg_4", text); },
         "INSERT INTO SysConfig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir / "Log");
        fs::create_directories(m_dir / "Log");
        CQDBManager db;
        db.SetLogEnable(true);
        OpenCurrent(db, "user1");
        ASSERT_EQ(c.write(db), DBRET_OK);
        const std::string log = ReadLogFile();
        const size_t at = log.find(c.statement);
        ASSERT_NE(at, std::string::npos) << log;
        // Cuts out the one line of the statement, so a length shown by some other line cannot
        // satisfy the check. Without a newline after it, the count is larger than what is left and
        // substr takes the rest.
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(line.find(length), std::string::npos) << line;
        EXPECT_EQ(log.find("secret-7Q"), std::string::npos) << log;
    }
}

// Engine errors do not reach the caller as exceptions here but as false or a result code.
TEST_F(DbCoreTest, StatementFailuresBecomeResultCodes)
{
    CQDBManager db;
    OpenDelivered(db);
    EXPECT_FALSE(db.ExecQuery("INSERT INTO NoSuchTable VALUES(1)"));
    // An update that matches no row is a success, so DBRET_OK does not tell whether anything
    // changed.
    EXPECT_EQ(db.ExecQuery_Ret("UPDATE SysConfig SET szValue = 'x' WHERE szName = 'none'"), DBRET_OK);
    int count = 7;
    EXPECT_EQ(db.GetCount_ByQuery("SELECT COUNT(*) FROM NoSuchTable", &count), DBRET_SQL_ERROR);
    // The count is reset even when the query fails, so the 7 put there before cannot be taken for
    // a result.
    EXPECT_EQ(count, 0);
    count = 7;
    // MAX over an empty table yields one row holding NULL. It is read as 0 with DBRET_OK, unlike
    // the failed query above, which gives 0 with an error.
    EXPECT_EQ(db.GetCount_ByQuery("SELECT MAX(nTodoMemoNo) FROM TodoMemo", &count), DBRET_OK);
    EXPECT_EQ(count, 0);
    CppSQLite3Query q;
    EXPECT_FALSE(db.ExecSelect(q, "SELECT nope FROM SysConfig"));
}

// Two live queries with the same text need positions of their own. If they shared one prepared
// statement, the inner loop would move or end the outer one; three names must give all nine pairs.
TEST_F(DbCoreTest, TheSameQueryCanBeReadInsideItsOwnLoop)
{
    CQDBManager db;
    OpenDelivered(db);
    for (const char* name : {"a", "b", "c"})
        db.SysConfig_Set("", "G", name, name);
    const std::string sql = "SELECT szName FROM SysConfig WHERE szGroup = ? ORDER BY szName";
    std::string pairs;
    CppSQLite3Query outer;
    ASSERT_TRUE(db.ExecSelect(outer, sql, {"G"}));
    for (; !outer.eof(); outer.nextRow()) {
        CppSQLite3Query inner;
        ASSERT_TRUE(db.ExecSelect(inner, sql, {"G"}));
        for (; !inner.eof(); inner.nextRow())
            pairs += outer.getStringField(0) + inner.getStringField(0) + " ";
    }
    EXPECT_EQ(pairs, "aa ab ac ba bb bc ca cb cc ");
}

// The manager is never opened here: GetUser_TeamCode reads Pelta_A.dat in the folder it is given,
// independently of the main database.
TEST_F(DbCoreTest, TeamCodeComesFromTheControlsDataFile)
{
    const fs::path control = m_dir / "Velmora";
    fs::create_directories(control);
    {
        CppSQLite3DB pelta;
        pelta.open((control / "Pelta_A.dat").string());
        pelta.execDML("CREATE TABLE address_link (al_type VARCHAR(2), mi_seqno INT, ad_seqno INT, ag_seqno INT, "
                      "al_udate DATETIME)");
        pelta.execDML("CREATE TABLE address_group (ag_type VARCHAR(2), mi_seqno INT, ag_seqno INT, ag_name VARCHAR(50))");
        pelta.execDML("INSERT INTO address_link VALUES ('3', 77, 77, 10, '2024-01-01 00:00:00')");
        // The code is beyond 32 bits, so storing it in an int anywhere on the way would change it.
        // Its date makes it win over group 10.
        pelta.execDML("INSERT INTO address_link VALUES ('3', 77, 77, 5000000000, '2025-06-01 00:00:00')");
        // Newer than both others but of type '2', so it shows that the type is filtered before the
        // newest link is chosen; otherwise the result would be 99.
        pelta.execDML("INSERT INTO address_link VALUES ('2', 77, 77, 99, '2026-01-01 00:00:00')");
        pelta.execDML("INSERT INTO address_group VALUES ('3', 77, 5000000000, '영업팀')");
    }
    fs::create_directories(m_dir / "Empty");
    {
        CppSQLite3DB empty;
        empty.open((m_dir / "Empty" / "Pelta_A.dat").string());
        empty.execDML("CREATE TABLE other (x INT)");
    }

    struct Case {
        std::string folder;
        int64_t member;
        int ret;
        int64_t code;
        std::string name;
    };
    const Case cases[] = {
        {control.string(), 77, DBRET_OK, 5000000000LL, "영업팀"},  // newest link wins
        {control.string() + "/", 12, DBRET_OK, 0, ""},
        {(m_dir / "Nowhere").string(), 77, DBRET_NO_ROW, 0, ""},
        {(m_dir / "Empty").string(), 77, DBRET_TEAM_SQL_ERROR, 0, ""},
    };
    CQDBManager db;
    for (const auto& c : cases) {
        // Starting values no case expects, so they show that both outputs are written on every
        // path, failures included.
        int64_t code = -5;
        std::string name = "stale";
        EXPECT_EQ(db.GetUser_TeamCode(c.folder, c.member, code, name), c.ret) << c.folder;
        EXPECT_EQ(code, c.code) << c.folder;
        EXPECT_EQ(name, c.name) << c.folder;
    }
    // Opening a missing file with SQLite's default flags may create it, so a lookup must not leave
    // an empty database behind.
    EXPECT_FALSE(fs::exists(m_dir / "Nowhere" / "Pelta_A.dat"));
}

// A statement the program gives up on purpose, as the workers' progress
// handlers do (a search that a newer one replaced, an index step giving way
// to the program's write), fails for its caller but is no error: the daily
// log gets no ERROR line for it. A statement the engine refuses still gets
// one.
TEST_F(DbCoreTest, AStatementGivenUpOnPurposeLeavesNoErrorLineButARefusedOneDoes)
{
    // The recursion has no end condition, so a statement built on it finishes only when the
    // progress handler stops it. If giving up failed, the test would hang rather than pass by
    // chance.
    const std::string endless = "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) ";
    struct Case {
        const char* name;
        // The connection's progress handler gives up every statement while
        // giveUp is set.
        std::function<void(CQDBManager&, std::atomic<bool>& giveUp)> run;
        bool bError;
    };
    const Case cases[] = {
        {"a search given up",
         [&](CQDBManager& db, std::atomic<bool>& giveUp) {
             giveUp = true;
             CppSQLite3Query q;
             // COUNT has to read every row before it returns its first, so the statement is
             // stopped inside ExecSelect and not in a later nextRow().
             EXPECT_FALSE(db.ExecSelect(q, endless + "SELECT COUNT(*) FROM c WHERE i > ?", {0}));
         },
         false},
        {"a count given up",
         [&](CQDBManager& db, std::atomic<bool>& giveUp) {
             giveUp = true;
             int64_t n = 0;
             // The caller gets the same code as for a real SQL error; only the log tells the two
             // apart.
             EXPECT_EQ(db.GetInt64_ByQuery(endless + "SELECT COUNT(*) FROM c", {}, &n), DBRET_SQL_ERROR);
         },
         false},
        {"a search's rows given up",
         [&](CQDBManager& db, std::atomic<bool>& giveUp) {
             // The table is made while giveUp is still false, since the handler acts on every
             // statement of this connection.
             ASSERT_TRUE(db.ExecQuery("CREATE TEMP TABLE found(id INTEGER)"));
             giveUp = true;
             EXPECT_FALSE(db.ExecQuery(endless + "INSERT INTO temp.found SELECT i FROM c"));
         },
         false},
        {"an index step given way",
         [&](CQDBManager& db, std::atomic<bool>& giveUp) {
             PrepareDatabaseBeforeTextIndexes(db);
             // Adds 5000 messages, i from 0 to 4999, so that filling the index takes enough engine
             // steps for the handler to be called.
             ASSERT_TRUE(db.ExecQuery(
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
                 "INSERT INTO SmsLog SELECT 'user01', 5000000000 + i, 2, '2026-01-01 10:00:00', '0212345678', "
                 "'01012345678', '', 1, '문자 본문 ' || i, 1200, 3, 0, 0, '', 0, '2026-01-01 10:00:00' FROM n"));
             const TextIndexTable first = TextIndexLayouts().front().table;
             CTextIndexBuilder builder(db, 100000);
             // The builder asks the same flag that the progress handler reads, so both agree on
             // whether the work is being given up.
             builder.SetStopped([&] { return giveUp.load(); });
             builder.Step(); // the index begun
             ASSERT_TRUE(IsTextIndexBeingBuilt(db, first));
             giveUp = true;
             builder.Step(); // its filling gives way, and nothing of it stays
             // No transaction may stay open after a step that gave way, or the program's own
             // write, for which it gave way, would still be blocked.
             EXPECT_TRUE(db.Connection().isAutoCommit());
             EXPECT_FALSE(HasTextIndex(db, first));
             // Tried again, the step ends the index.
             giveUp = false;
             builder.Step();
             EXPECT_TRUE(HasTextIndex(db, first));
         },
         false},
        {"a refused search",
         [](CQDBManager& db, std::atomic<bool>&) {
             CppSQLite3Query q;
             EXPECT_FALSE(db.ExecSelect(q, "SELECT * FROM NoSuchTable"));
         },
         true},
        {"a refused write",
         [](CQDBManager& db, std::atomic<bool>&) { EXPECT_FALSE(db.ExecQuery("INSERT INTO NoSuchTable VALUES (1)")); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir / "Log");
        fs::create_directories(m_dir / "Log");
        CQDBManager db;
        db.SetLogEnable(true);
        OpenDelivered(db);
        std::atomic<bool> giveUp{false};
        // SQLite calls the handler about every 100 of its virtual-machine instructions, and a
        // nonzero return interrupts the statement. The lambda must capture nothing to convert to a
        // C function pointer, so the flag travels through the void pointer.
        sqlite3_progress_handler(
            db.Connection().handle(), 100,
            [](void* flag) { return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0; }, &giveUp);
        c.run(db, giveUp);
        // giveUp is declared after db and so is destroyed first; the handler is removed here so
        // that statements run while db closes do not read a dead flag.
        sqlite3_progress_handler(db.Connection().handle(), 0, nullptr, nullptr);
        const std::string log = ReadLogFile();
        // eNo=1 is SQLITE_ERROR, which the engine gives for an unknown table. For the given-up
        // cases the word ERROR may not appear anywhere in the log, lines from opening the database
        // included.
        if (c.bError)
            EXPECT_NE(log.find("ERROR. eNo=1, eMsg=no such table: NoSuchTable"), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    }
}

}  // namespace
