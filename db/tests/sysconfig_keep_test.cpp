// A setting kept at the value it already has is not written again; any
// other value, or a setting not stored yet, is.
#include "db_fixture.h"

#include <sqlite3.h>

namespace {

class SysConfigKeepTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user1");
    }

    // Another connection's data version moves with every write committed
    // to the file and with nothing else.
    static int64_t DataVersionSeenFrom(sqlite3* other)
    {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(other, "PRAGMA data_version", -1, &stmt, nullptr), SQLITE_OK);
        int64_t version = -1;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return version;
    }

    CQDBManager m_db;
};

TEST_F(SysConfigKeepTest, WritesOnlyWhatDiffersFromTheStoredValue)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2((m_folder + "Halvick.dat").c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(other, 10000);

    struct Case {
        const char* name;
        const char* value;
        bool written;
    };
    const Case cases[] = {
        {"not stored yet", "2024-03-01 09:00:00", true},
        {"the same value again", "2024-03-01 09:00:00", false},
        {"another value", "2024-03-02 10:00:00", true},
        {"an empty value", "", true},
        {"the empty value again", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = DataVersionSeenFrom(other);
        EXPECT_EQ(m_db.SysConfig_Keep("", "MIGRATION", "LAST_TIME", c.value), DBRET_OK);
        EXPECT_EQ(DataVersionSeenFrom(other) != before, c.written);
        std::string stored;
        EXPECT_EQ(m_db.SysConfig_Get("", "MIGRATION", "LAST_TIME", stored), DBRET_OK);
        EXPECT_EQ(stored, c.value);
    }
    sqlite3_close(other);
}

}  // namespace
