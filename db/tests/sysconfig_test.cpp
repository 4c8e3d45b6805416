/*
 * Checks the settings kept in the SysConfig table, where three strings address a value: whose it
 * is, a group and a name, with an empty first string for the PC's own. SetUp opens the delivered
 * database into m_db before every test, and each test stores the rows it needs. The tests then
 * read back through the same connection, looking at the return code and at what became of the
 * caller's variable.
 */
#include "db_fixture.h"

namespace {

class SysConfigTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenDelivered(m_db);
    }
    CQDBManager m_db;
};

TEST_F(SysConfigTest, StoreReadReplaceAndDelete)
{
    std::string value = "default";
    // A read that finds no row leaves the caller's variable alone, so a default put there
    // beforehand survives.
    EXPECT_EQ(m_db.SysConfig_Get("u1", "G", "N", value), DBRET_NO_ROW);
    EXPECT_EQ(value, "default");

    EXPECT_EQ(m_db.SysConfig_Set("u1", "G", "N", "first"), DBRET_OK);
    EXPECT_EQ(m_db.SysConfig_Set("u1", "G", "N", "second"), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "SysConfig"), 1);
    EXPECT_EQ(m_db.SysConfig_Get("u1", "G", "N", value), DBRET_OK);
    EXPECT_EQ(value, "second");

    EXPECT_EQ(m_db.SysConfig_Del("u1", "G", "N"), DBRET_OK);
    EXPECT_EQ(m_db.SysConfig_Del("u1", "G", "N"), DBRET_OK);  // already gone
    EXPECT_EQ(m_db.SysConfig_Get("u1", "G", "N", value), DBRET_NO_ROW);
}

TEST_F(SysConfigTest, ThePcAndEachUserHaveTheirOwnSettings)
{
    m_db.SysConfig_Set("", "COMMON", "MINI_MODE", "1");
    m_db.SysConfig_Set("u1", "COMMON", "MINI_MODE", "0");
    m_db.SysConfig_Set("u2", "COMMON", "MINI_MODE", "x");
    std::string pc, u1, u2;
    m_db.SysConfig_Get("", "COMMON", "MINI_MODE", pc);
    m_db.SysConfig_Get("u1", "COMMON", "MINI_MODE", u1);
    m_db.SysConfig_Get("u2", "COMMON", "MINI_MODE", u2);
    // One comparison covers three rows: 1 from the PC, 0 from u1, x from u2. A row shared between
    // them would change the string.
    EXPECT_EQ(pc + u1 + u2, "10x");
}

TEST_F(SysConfigTest, NumbersReadLikeTheCLibraryDoes)
{
    struct Case {
        std::string stored;
        int asInt;
        int64_t asInt64;
    };
    const Case cases[] = {
        {"42", 42, 42}, {"abc", 0, 0}, {"-7", -7, -7}, {"12abc", 12, 12}, {"9000000000", -1, 9000000000LL}};
    for (const auto& c : cases) {
        m_db.SysConfig_Set("u", "USER", "N", c.stored);
        int i = -99;
        int64_t ll = -99;
        EXPECT_EQ(m_db.SysConfig_GetInt64("u", "USER", "N", &ll), DBRET_OK);
        EXPECT_EQ(ll, c.asInt64) << c.stored;
        EXPECT_EQ(m_db.SysConfig_GetInt("u", "USER", "N", &i), DBRET_OK);
        // The -1 marks a value whose int reading is not checked: 9000000000 does not fit a 32-bit
        // int, so only the 64-bit reading counts.
        if (c.asInt != -1) {
            EXPECT_EQ(i, c.asInt) << c.stored;
        }
    }
    int untouched = 5;
    EXPECT_EQ(m_db.SysConfig_GetInt("u", "USER", "missing", &untouched), DBRET_NO_ROW);
    EXPECT_EQ(untouched, 5);
    EXPECT_EQ(m_db.SysConfig_SetInt64("u", "USER", "MI_SEQ_NO", 12345678901LL), DBRET_OK);
    int64_t seq = 0;
    m_db.SysConfig_GetInt64("u", "USER", "MI_SEQ_NO", &seq);
    EXPECT_EQ(seq, 12345678901LL);
}

TEST_F(SysConfigTest, AFailedReplaceKeepsTheOldValue)
{
    ASSERT_EQ(m_db.SysConfig_Set("u", "G", "N", "old"), DBRET_OK);
    // Make every insert fail while deletes still work.
    ASSERT_TRUE(m_db.ExecQuery("CREATE TRIGGER no_insert BEFORE INSERT ON SysConfig BEGIN SELECT RAISE(ABORT, "
                               "'refused'); END"));
    // The trigger refuses the new row, so the old one must still be there afterwards, and no
    // transaction may stay open.
    EXPECT_EQ(m_db.SysConfig_Set("u", "G", "N", "new"), DBRET_SQL_ERROR);
    std::string value;
    EXPECT_EQ(m_db.SysConfig_Get("u", "G", "N", value), DBRET_OK);
    EXPECT_EQ(value, "old");
    EXPECT_FALSE(m_db.InTransaction());
}

TEST_F(SysConfigTest, PrefixOperationsTreatTheirPrefixLiterally)
{
    // The underscore is a LIKE wildcard. Taken as one, the prefix would match CustomGuideX9 and
    // the highest index would be 9, not 3.
    for (const char* name : {"CustomGuide_1", "CustomGuide_3", "CustomGuideX9", "CustomGuide_x", "Other_5"})
        m_db.SysConfig_Set("u", "PROGRAM_USER_OPT", name, "v");
    m_db.SysConfig_Set("v", "PROGRAM_USER_OPT", "CustomGuide_8", "v");
    int max = -1;
    EXPECT_EQ(m_db.SysConfig_GetMaxIndex("u", "PROGRAM_USER_OPT", "CustomGuide_", &max), DBRET_OK);
    EXPECT_EQ(max, 3);
    // Nothing is stored for w, so max goes from 3 to 0 with DBRET_OK, not DBRET_NO_ROW.
    EXPECT_EQ(m_db.SysConfig_GetMaxIndex("w", "PROGRAM_USER_OPT", "CustomGuide_", &max), DBRET_OK);
    EXPECT_EQ(max, 0);

    EXPECT_EQ(m_db.SysConfig_DelByPrefix("u", "PROGRAM_USER_OPT", "CustomGuide_"), DBRET_OK);
    std::string value;
    EXPECT_EQ(m_db.SysConfig_Get("u", "PROGRAM_USER_OPT", "CustomGuideX9", value), DBRET_OK);
    EXPECT_EQ(m_db.SysConfig_Get("u", "PROGRAM_USER_OPT", "CustomGuide_1", value), DBRET_NO_ROW);
    EXPECT_EQ(m_db.SysConfig_Get("v", "PROGRAM_USER_OPT", "CustomGuide_8", value), DBRET_OK);
}

}  // namespace
