// The record of an import in progress: what a start makes of it.
#include "CImportInProgress.h"
#include "db_fixture.h"

namespace {

class ImportInProgressTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
    }
    CQDBManager m_db;
};

TEST_F(ImportInProgressTest, ARecordTheStartCannotReadIsDroppedWithoutAWord)
{
    struct Case {
        const char *value;
        bool readable;
    } cases[] = {
        {"3\t0\t0\t10\t2026-12-13 09:00:00\ta.csv", true},
        {"3\t0\t0\t10\t2026-12-13 09:00:00\t이름\t에 탭", true}, // the name is the rest
        {"", false},
        {"9\t0\t0\t10\tt\ta.csv", false},  // no such import
        {"3\t-1\t0\t10\tt\ta.csv", false}, // no negative counts
        {"3\tx\t0\t10\tt\ta.csv", false},
        {"3\t0\t0\t10", false},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(m_db.SysConfig_Set("user01", "IMPORT", "IN_PROGRESS", c.value), 0);
        EXPECT_EQ(CImportInProgress::Take(m_db).has_value(), c.readable) << c.value;
        std::string left;
        EXPECT_NE(m_db.SysConfig_Get("user01", "IMPORT", "IN_PROGRESS", left), 0) << "taken once: " << c.value;
    }
}

TEST_F(ImportInProgressTest, OnlyTheUsersOwnRecordIsTakenAndRowsGoneMeanwhileKeepNothingBelowZero)
{
    CTodoMemoTbData memo;
    memo.m_strTodoMemo = "전부터 있던 메모";
    ASSERT_EQ(m_db.TodoMemo_Add(&memo), 0);
    {
        const CImportInProgress record(m_db, ImportKind::TodoMemo, "/home/u/목록.csv", 5, "2026-12-13 09:00:00.000");
        m_db.SetUserID("user02");
        EXPECT_FALSE(CImportInProgress::Take(m_db).has_value());
        m_db.SetUserID("user01");
        ASSERT_EQ(m_db.TodoMemo_Del(memo.m_nTodoMemoNo), 0);
        const std::optional<InterruptedImport> cut = CImportInProgress::Take(m_db);
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->strFileName, "목록.csv");
        EXPECT_EQ(cut->strStartTime, "2026-12-13 09:00:00");
        EXPECT_EQ(cut->kept.nRows, 0);
    }
}

} // namespace
