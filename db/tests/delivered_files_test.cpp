/*
 * Checks the database files an install starts from: their tables and columns, and what a second
 * creation does to files already in the folder. The fixture has run creation once before each test
 * body. The first two tests inspect the resulting layouts, while the last two call
 * CreateDeliveredDatabases again on the same folder and look at the stored rows and the file
 * permissions.
 */
#include "db_fixture.h"

#include "delivered_files.h"

#include <filesystem>

namespace {

using DeliveredFilesTest = DbFolderTest;

TEST_F(DeliveredFilesTest, HalvickDatHoldsTheNineBaseTablesInColumnOrder)
{
    CQDBManager db;
    OpenDelivered(db);
    int tables = 0;
    // The type filter leaves out indexes, which sqlite_master also lists. An AUTOINCREMENT column
    // would raise the count, since SQLite then adds its own sqlite_sequence table.
    db.GetCount_ByQuery("SELECT COUNT(*) FROM sqlite_master WHERE type='table'", &tables);
    EXPECT_EQ(tables, 9);
    const std::vector<std::string> addressGroup = {"szUserID", "nAgType",     "nAgNo",     "nAgParentNo",
                                                   "szAgName", "nExpandFlag", "dtInsTime", "dtModTime"};
    EXPECT_EQ(Columns(db, "AddressGroup"), addressGroup);
    EXPECT_EQ(Columns(db, "Address").size(), 26u);
    // The index is zero-based, so this pins the 24th of the 26 columns.
    EXPECT_EQ(Columns(db, "Address")[23], "nPhonePriority");
    EXPECT_EQ(Columns(db, "AddressGroup_Backup_LocalOption"),
              (std::vector<std::string>{"szUserID", "nAgType", "nAgNo", "nExpandFlag"}));
    EXPECT_EQ(Columns(db, "Address_Backup_LocalOption"),
              (std::vector<std::string>{"szUserID", "nAgType", "nArNo", "nPhonePriority"}));
    EXPECT_EQ(Columns(db, "CallLog").size(), 12u);
    EXPECT_EQ(Columns(db, "CallMemo").size(), 12u);
    EXPECT_EQ(Columns(db, "SysConfig"), (std::vector<std::string>{"szUserID", "szGroup", "szName", "szValue"}));
    EXPECT_EQ(Columns(db, "TodoMemo").size(), 13u);
    EXPECT_EQ(Columns(db, "SmsLog").size(), 13u);

    // Phone numbers keep their leading zero: text affinity.
    ASSERT_TRUE(db.ExecQuery("INSERT INTO CallLog (szUserID, nCallLogNo, szCallerPhone) VALUES (?, ?, ?)",
                             {"u", 1, "0212345678"}));
    CppSQLite3Query q;
    // A column with numeric affinity would give back 212345678 here. typeof reports how the value
    // is really stored, not the declared column type.
    ASSERT_TRUE(db.ExecSelect(q, "SELECT szCallerPhone, typeof(nCallLogNo) FROM CallLog"));
    EXPECT_EQ(q.getStringField(0), "0212345678");
    EXPECT_EQ(q.getStringField(1), "integer");
}

TEST_F(DeliveredFilesTest, ImportWorkDatabaseHoldsItsThreeTables)
{
    CQDBManager db;
    std::string error;
    ASSERT_TRUE(db.OpenDB(m_folder, "AddressbookImport.dat", error)) << error;
    // Unlike the table of the same name in Halvick.dat, this one has no dtInsTime or dtModTime and
    // ends with two flag columns instead.
    EXPECT_EQ(Columns(db, "AddressGroup"),
              (std::vector<std::string>{"szUserID", "nAgType", "nAgNo", "nAgParentNo", "szAgName", "nExpandFlag",
                                        "nNewAgFlag", "nAddFlag"}));
    EXPECT_EQ(Columns(db, "AddressGroupPath"),
              (std::vector<std::string>{"szUserID", "nAgType", "nAgNo", "szAgPath"}));
    EXPECT_EQ(Columns(db, "Address").size(), 27u);
}

TEST_F(DeliveredFilesTest, AnExistingFileIsKeptUnlessOverwriteIsAsked)
{
    {
        CQDBManager db;
        OpenDelivered(db);
        // This row is the marker: a count of 1 later means the file was kept, 0 means it was made
        // anew.
        ASSERT_EQ(db.SysConfig_Set("", "G", "N", "user data"), DBRET_OK);
    }
    std::string error;
    ASSERT_TRUE(CreateDeliveredDatabases(m_folder, false, error)) << error;
    CQDBManager db;
    OpenDelivered(db);
    EXPECT_EQ(RowCount(db, "SysConfig"), 1);
    // Closed before the overwrite, so that the next open reads the new file and not a handle on
    // the old one.
    db.CloseDB();
    ASSERT_TRUE(CreateDeliveredDatabases(m_folder, true, error)) << error;
    OpenDelivered(db);
    EXPECT_EQ(RowCount(db, "SysConfig"), 0);
}

TEST_F(DeliveredFilesTest, TheFilesArePrivateToTheUserEvenWhenKeptFromAnOpenerInstall)
{
    namespace fs = std::filesystem;
    // This is mode 0600, compared for equality, so one extra group or other bit fails the test.
    const fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
    const std::string files[] = {m_folder + "Halvick.dat", m_folder + "AddressbookImport.dat"};
    for (const std::string& file : files)
        EXPECT_EQ(fs::status(file).permissions(), kPrivate) << file;

    // An earlier install left them readable to all; the next one closes them.
    for (const std::string& file : files)
        fs::permissions(file, kPrivate | fs::perms::group_read | fs::perms::others_read);
    std::string error;
    // Overwrite is off, so the files stay, yet their mode must go from 0644 back to 0600.
    ASSERT_TRUE(CreateDeliveredDatabases(m_folder, false, error)) << error;
    for (const std::string& file : files)
        EXPECT_EQ(fs::status(file).permissions(), kPrivate) << file;
    // No temporary file is left beside them.
    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
