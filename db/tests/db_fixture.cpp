/*
 * Gives each test its own directory under the system temp path, filled with newly created database
 * files, and deletes it afterwards. OpenDelivered opens the main file as it was created;
 * OpenCurrent builds on that by running the schema steps and then setting the user. The other
 * helpers read back logs, columns, schema and row counts for the assertions.
 */
#include "db_fixture.h"

#include "delivered_files.h"
#include "schema_upgrade.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

void DbFolderTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = fs::temp_directory_path() /
            ("hv_db_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // Creation below runs with overwrite off and would keep files left by a crashed run that had
    // the same process id.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "Log");
    m_folder = m_dir.string() + "/";
    std::string error;
    ASSERT_TRUE(CreateDeliveredDatabases(m_folder, false, error)) << error;
}

void DbFolderTest::TearDown() { fs::remove_all(m_dir); }

void DbFolderTest::OpenDelivered(CQDBManager& db)
{
    std::string error;
    ASSERT_TRUE(db.OpenDB(m_folder, "Halvick.dat", error)) << error;
}

void DbFolderTest::OpenCurrent(CQDBManager& db, const std::string& user)
{
    OpenDelivered(db);
    Fix_Halvick_Table(db);
    Create_MessageSideTables(db);
    db.SetUserID(user);
}

std::string DbFolderTest::ReadLogFile() const
{
    std::string all;
    for (const auto& entry : fs::directory_iterator(m_dir / "Log")) {
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        all += ss.str();
    }
    return all;
}

std::vector<std::string> DbFolderTest::Columns(CQDBManager& db, const std::string& table)
{
    std::vector<std::string> columns;
    CppSQLite3Query q;
    // An unknown table yields no rows, so the result is empty rather than an error.
    EXPECT_TRUE(db.ExecSelect(q, "SELECT name FROM pragma_table_info(?)", {table}));
    for (; !q.eof(); q.nextRow())
        columns.push_back(q.getStringField(0));
    return columns;
}

std::string DbFolderTest::SchemaDump(CQDBManager& db)
{
    std::string dump;
    CppSQLite3Query q;
    // Automatic indexes have a NULL sql, hence COALESCE; the sort makes dumps comparable whatever
    // the creation order.
    EXPECT_TRUE(db.ExecSelect(q, "SELECT type, name, COALESCE(sql, '') FROM sqlite_master ORDER BY type, name"));
    for (; !q.eof(); q.nextRow())
        dump += q.getStringField(0) + " " + q.getStringField(1) + ": " + q.getStringField(2) + "\n";
    return dump;
}

int DbFolderTest::RowCount(CQDBManager& db, const std::string& table)
{
    // Table names in these tests are fixed literals of the tests themselves.
    int count = -1;
    EXPECT_EQ(db.GetCount_ByQuery("SELECT COUNT(*) FROM " + table, &count), DBRET_OK);
    return count;
}
