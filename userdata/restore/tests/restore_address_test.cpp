/*
 * Runs the address-book restore from a CSV backup to the work database, using real SQLite files in
 * a temporary folder. The fake host only scripts the import step, so the tests judge the restore
 * by its result code, by how often the import was asked for, and by the rows left in the files.
 * Those rows are read through separate connections, which see nothing but committed data.
 */
#include "CUserData_GetImportList.h"
#include "fake_restore_host.h"
#include "restore_csv.h"

#include "CQDBManager.h"
#include "CppSQLite3.h"
#include "TempFolder.h"
#include "delivered_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

class AddressRestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_temp.Path().string() + "/";
        std::string error;
        ASSERT_TRUE(CreateDeliveredDatabases(m_folder, true, error)) << error;
        // The files must exist before they are opened. A failed ASSERT here ends SetUp, and the
        // test body is then not run.
        ASSERT_TRUE(m_db.OpenDB(m_folder, "Halvick.dat", error)) << error;
        // The quote in the user ID is deliberate: a statement that pasted the ID unescaped into
        // its SQL text would fail or match no rows.
        m_db.SetUserID("kim'o");
        m_host = std::make_unique<FakeRestoreHost>(&m_db, m_folder + "AddressbookImport.dat");
    }
    // Each call overwrites the same backup.csv, so a path from an earlier call leads to the newest
    // lines.
    std::string Csv(const std::vector<std::string> &lines)
    {
        const std::string path = m_folder + "backup.csv";
        WriteCsv(path, lines);
        return path;
    }
    // (path, group number) of the work database's personal groups.
    std::map<std::string, int64_t> WorkPaths()
    {
        CppSQLite3DB db;
        db.open(m_folder + "AddressbookImport.dat");
        std::map<std::string, int64_t> paths;
        auto st = db.compileStatement("SELECT szAgPath, nAgNo FROM AddressGroupPath WHERE szUserID = ? AND nAgType = 1");
        st.bind(1, std::string("kim'o"));
        for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
            paths[q.getStringField(0)] = q.getInt64Field(1);
        return paths;
    }
    struct WorkRow {
        std::string name;
        int64_t llAgNo;
        int64_t llArNo;
        std::string birthday;
        int nBirthdayType;
        int nDisplaySeq;
    };
    // Rows come back in display order, which lets a test compare them by position with the lines
    // of its backup.
    std::vector<WorkRow> WorkEntries()
    {
        CppSQLite3DB db;
        db.open(m_folder + "AddressbookImport.dat");
        std::vector<WorkRow> rows;
        auto st = db.compileStatement("SELECT szArName, nAgNo, nArNo, szBirthday, nBirthdayType, nDisplaySeq "
                                      "FROM Address WHERE szUserID = ? AND nOpFlag = 1 ORDER BY nDisplaySeq");
        st.bind(1, std::string("kim'o"));
        for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
            rows.push_back({q.getStringField(0), q.getInt64Field(1), q.getInt64Field(2), q.getStringField(3),
                            q.getIntField(4), q.getIntField(5)});
        return rows;
    }

    // Declared first and so destroyed last: the host and the database object, which has a file
    // open in this folder, go before it.
    TempFolder m_temp;
    std::string m_folder;
    CQDBManager m_db;
    std::unique_ptr<FakeRestoreHost> m_host;
};

TEST_F(AddressRestoreTest, AddressBookGroupsAreMadeOncePerPathAndEntriesKeepFileOrder)
{
    // The group is the second field, the birthday the fifteenth and its type the sixteenth. The
    // paths "a/b", "/a/b" and "/a//b" must all lead to one group. The line of commas has neither
    // name nor phone number and is dropped, so eight lines give seven entries. The last line has
    // no path and belongs to group 0.
    const std::string path = Csv({
        "가,/,010,,,,,,,,,,,,1990-01-02,0,,,,",
        "나,a/b,011,,,,,,,,,,,,,1,,,,",
        "다,/a/b,,0212345678,,,,,,,,,,,,x,,,,",
        ",,,,,,,,,,,,,,,,,,,",
        "라,/a//b,,,,,,,,,,,,,,,,,,",
        "마,/a,,,,,,,,,,,,,,,,,,",
        "바's,/그룹's/c,,,,,,,,,,,,,,,,,,",
        "사,,,,,,,,,,,,,,,,,,,",
    });
    CUserData_GetImportList restore(*m_host);
    ASSERT_EQ(restore.Import_PriAddress("kim'o", path), 0);
    EXPECT_EQ(m_host->nImports, 1);
    const auto paths = WorkPaths();
    // The root, /a, /a/b and the two levels of the quoted path: parents get a row of their own
    // even though "/a" is first named by an entry only after "a/b" has made it.
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths.at("/"), 0);
    const int64_t a = paths.at("/a"), ab = paths.at("/a/b"), q = paths.at("/그룹's"), qc = paths.at("/그룹's/c");
    const auto entries = WorkEntries();
    struct Expect {
        const char *name;
        int64_t group;
        const char *birthday;
        int birthdayType;
    };
    // Only the text "0" gives birthday type 0; the "x" of the third entry and an empty field both
    // read as 1.
    const Expect expected[] = {{"가", 0, "19900102", 0}, {"나", ab, "", 1}, {"다", ab, "", 1},  {"라", ab, "", 1},
                               {"마", a, "", 1},        {"바's", qc, "", 1}, {"사", 0, "", 1}};
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].llAgNo, expected[i].group) << expected[i].name;
        EXPECT_EQ(entries[i].birthday, expected[i].birthday) << expected[i].name;
        EXPECT_EQ(entries[i].nBirthdayType, expected[i].birthdayType) << expected[i].name;
        // Dropped records leave no gap: the entry with "/a//b" is the fifth line of the file but
        // the fourth stored, so it has sequence 4 and key -4.
        EXPECT_EQ(entries[i].nDisplaySeq, static_cast<int>(i) + 1) << expected[i].name;
        // The work file's own keys, one below the other in file order.
        EXPECT_EQ(entries[i].llArNo, -static_cast<int64_t>(i) - 1) << expected[i].name;
    }
    // The child's parent is the group of the first part.
    CppSQLite3DB db;
    db.open(m_folder + "AddressbookImport.dat");
    auto st = db.compileStatement("SELECT nAgParentNo FROM AddressGroup WHERE nAgNo = ?");
    for (const auto &[child, parent] : {std::pair{ab, a}, std::pair{qc, q}, std::pair{a, int64_t{0}}}) {
        // SQLite takes new values only on a statement that has been reset since it last ran.
        st.reset();
        st.bind(1, child);
        CppSQLite3Query r = st.execQuery();
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.getInt64Field(0), parent);
    }
}


TEST_F(AddressRestoreTest, AddressBookFailuresAreReported)
{
    struct Case {
        const char *name;
        bool removeWorkDb;
        int importResult;
        int expected;
        int imports;
    };
    // Without a work database the restore stops before the import, hence 0 imports. The import's
    // own results must reach the caller unchanged.
    const Case cases[] = {
        {"work database missing", true, 0, kRestoreWorkDbOpen, 0},
        {"read-back failed", false, -201, -201, 1},
        {"import stopped", false, -202, -202, 1},
    };
    for (const Case &c : cases) {
        std::string error;
        // The files are made anew for each case, since the first case removes the work database
        // the next ones need.
        ASSERT_TRUE(CreateDeliveredDatabases(m_folder, true, error)) << error;
        if (c.removeWorkDb)
            std::filesystem::remove(m_folder + "AddressbookImport.dat");
        // A host for each case starts the import count at zero again.
        FakeRestoreHost host(&m_db, m_folder + "AddressbookImport.dat");
        host.nImportResult = c.importResult;
        CUserData_GetImportList restore(host);
        EXPECT_EQ(restore.Import_PriAddress("kim'o", Csv({"가,/,010,,,,,,,,,,,,,,,,,"})), c.expected) << c.name;
        EXPECT_EQ(host.nImports, c.imports) << c.name;
    }
}


// The import of the restored book runs inside one transaction: until it
// ends, no other reader of the file (the next start, had the program been
// ended there) sees any of its rows.
TEST_F(AddressRestoreTest, TheRestoredBookStandsTogetherSoAnEndedProgramLeavesNoPartOfIt)
{
    // Starts at -1 so that the check for 0 below also fails if the import was never run.
    int nSeenMeanwhile = -1;
    m_host->onImport = [&] {
        CAddressTbData entry;
        entry.m_strUserID = "kim'o";
        entry.m_nAgType = 1;
        entry.m_llArNo = 1;
        entry.m_strArName = "가";
        // Added through the connection the restore holds its transaction on, as the real import
        // would do in the main database.
        EXPECT_EQ(m_db.Address_Add(entry), 0);
        // A second connection to the same file cannot see uncommitted rows, so it counts 0 while
        // the import is still running.
        CppSQLite3DB other;
        other.open(m_folder + "Halvick.dat");
        CppSQLite3Query q = other.execQuery("SELECT COUNT(*) FROM Address WHERE nAgType = 1");
        nSeenMeanwhile = q.getIntField(0);
        return 0;
    };
    CUserData_GetImportList restore(*m_host);
    ASSERT_EQ(restore.Import_PriAddress("kim'o", Csv({"가,/,010,,,,,,,,,,,,,,,,,"})), 0);
    EXPECT_EQ(nSeenMeanwhile, 0);
    int nStored = 0;
    // The row is still there after the restore returns, so the transaction was not rolled back.
    ASSERT_EQ(m_db.Address_GetCount(1, -1, &nStored), 0);
    EXPECT_EQ(nStored, 1);
}

TEST_F(AddressRestoreTest, AnUnreadableFileStillEmptiesTheWorkDatabase)
{
    CUserData_GetImportList restore(*m_host);
    // Leaves an entry and the group /x behind, so that the empty tables below can only come from
    // the second restore.
    ASSERT_EQ(restore.Import_PriAddress("kim'o", Csv({"가,/x,010,,,,,,,,,,,,,,,,,"})), 0);
    ASSERT_EQ(restore.Import_PriAddress("kim'o", m_folder + "missing.csv"), 0);
    EXPECT_TRUE(WorkEntries().empty());
    // The one path left is the root "/", which is written again right after the tables are
    // cleared.
    EXPECT_EQ(WorkPaths().size(), 1u);
}


} // namespace
