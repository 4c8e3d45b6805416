// The work database writes ahead into a log that its connection folds into
// the file when it closes; the main database is left as the rest of the
// program opens it, with its rollback journal. A paced step commits aside.
#include "import_fixture.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Bytes 18 and 19 of the header: 1 for a rollback-journal file, 2 for WAL.
std::pair<int, int> FileFormatVersions(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    return {header[18], header[19]};
}

}  // namespace

class ImportJournalTest : public ImportFixture {};

TEST_F(ImportJournalTest, OnlyTheWorkDatabaseWritesAheadAndFoldsItsLogInAtClose)
{
    struct Case {
        const char *name;
        bool work;
        std::pair<int, int> format;
    };
    const Case cases[] = {
        {"work database", true, {2, 2}},
        {"main database", false, {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.work ? session.strImportDBPath : session.strMainDBPath;
        const fs::path log = path + "-wal";
        Exec(path, "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo) VALUES ('kim''o', 1, 0, -1)");
        {
            QExDBManager db;
            ASSERT_TRUE(c.work ? db.OpenWorkDB(path, session.strUserID) : db.OpenDB(path, session.strUserID));
            ImportTransaction tx(db);
            ASSERT_TRUE(tx.Begun());
            ASSERT_TRUE(db.Address_Delete({1, -1}));
            ASSERT_TRUE(tx.Commit());
            // Committed, and seen by another connection, before any close.
            CppSQLite3DB other;
            other.open(path);
            EXPECT_EQ(other.execQuery("SELECT COUNT(*) FROM Address WHERE nArNo = -1").getIntField(0), 0);
            std::error_code ec;
            EXPECT_EQ(fs::exists(log, ec), c.work);
        }
        std::error_code ec;
        EXPECT_FALSE(fs::exists(log, ec)) << "the log is folded in and removed when the last connection closes";
        EXPECT_FALSE(fs::exists(path + "-journal", ec));
        EXPECT_EQ(FileFormatVersions(path), c.format);
        // The committed change is in the file itself.
        CppSQLite3DB check;
        check.open(path);
        EXPECT_EQ(check.execQuery("SELECT COUNT(*) FROM Address WHERE nArNo = -1").getIntField(0), 0);
    }
}

// Emptying the tables may leave freed pages as they were, but a row deleted
// from a page that stays in use is wiped from it.
TEST_F(ImportJournalTest, ADeletedRowLeavesNoTextInThePageItWasOn)
{
    const std::string path = session.strImportDBPath;
    Exec(path, "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName) VALUES ('kim''o', 1, 0, -1, 'kept')");
    Exec(path, "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMemo) VALUES ('kim''o', 1, 0, -2, "
               "'gone', 'wiped-memo-text')");
    {
        QExDBManager db;
        ASSERT_TRUE(db.OpenWorkDB(path, session.strUserID));
        ImportTransaction tx(db);
        ASSERT_TRUE(db.Address_Delete({1, -2}));
        ASSERT_TRUE(tx.Commit());
        ASSERT_EQ(db.Address_Exists({1, -1}), 1);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("wiped-memo-text"), std::string::npos);
}

// A step's commit writes the whole step into the log: with the wizard's pace
// it runs on a thread of its own while the pace goes on here.
TEST_F(ImportJournalTest, WithAPaceTheCommitRunsBesideIt)
{
    for (const bool bPaced : {true, false}) {
        SCOPED_TRACE(bPaced ? "paced" : "without a pace");
        int nPaces = 0;
        QExDBManager db(bPaced ? std::function<void()>([&] { ++nPaces; }) : std::function<void()>());
        ASSERT_TRUE(db.OpenWorkDB(session.strImportDBPath, session.strUserID));
        std::thread::id committedOn;
        sqlite3_commit_hook(
            db.Connection().handle(),
            [](void *on) {
                *static_cast<std::thread::id *>(on) = std::this_thread::get_id();
                return 0;
            },
            &committedOn);
        {
            ImportTransaction tx(db);
            ASSERT_TRUE(db.Address_Delete({1, -1}));
            ASSERT_TRUE(tx.Commit());
        }
        EXPECT_EQ(committedOn != std::this_thread::get_id(), bPaced);
        EXPECT_EQ(nPaces > 0, bPaced);
        sqlite3_commit_hook(db.Connection().handle(), nullptr, nullptr);
    }
}
