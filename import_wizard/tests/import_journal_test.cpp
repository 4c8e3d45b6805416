// The work database keeps its rollback journal between commits; the main
// database is left as the rest of the program opens it, and neither file
// turns into a write-ahead-log database.
#include "import_fixture.h"

#include <filesystem>
#include <fstream>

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

TEST_F(ImportJournalTest, OnlyTheWorkDatabaseKeepsAClearedJournal)
{
    struct Case {
        const char *name;
        bool work;
        bool journalLeft;
    };
    const Case cases[] = {
        {"work database", true, true},
        {"main database", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.work ? session.strImportDBPath : session.strMainDBPath;
        Exec(path, "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo) VALUES ('kim''o', 1, 0, -1)");
        {
            QExDBManager db;
            ASSERT_TRUE(c.work ? db.OpenWorkDB(path, session.strUserID) : db.OpenDB(path, session.strUserID));
            ImportTransaction tx(db);
            ASSERT_TRUE(tx.Begun());
            ASSERT_TRUE(db.Address_Delete({1, -1}));
            ASSERT_TRUE(tx.Commit());
            EXPECT_EQ(db.Address_Exists({1, -1}), 0);
        }
        const fs::path journal = path + "-journal";
        std::error_code ec;
        EXPECT_EQ(fs::exists(journal, ec), c.journalLeft);
        if (c.journalLeft) {
            // A header of zeros: nothing left to roll back when it is next opened.
            std::ifstream in(journal, std::ios::binary);
            char magic[8] = {1};
            in.read(magic, sizeof magic);
            EXPECT_EQ(std::string(magic, sizeof magic), std::string(sizeof magic, '\0'));
        }
        EXPECT_EQ(FileFormatVersions(path), std::make_pair(1, 1));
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
