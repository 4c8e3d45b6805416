// The record of an import in progress: what a start makes of it.
#include "CImportInProgress.h"
#include "db_fixture.h"
#include "imported_address_rows.h"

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
        {"3\t0\t0\t0\t10\t2026-12-13 09:00:00\ta.csv", true},
        {"3\t0\t0\t0\t10\t2026-12-13 09:00:00\t이름\t에 탭", true}, // the name is the rest
        {"", false},
        {"9\t0\t0\t0\t10\tt\ta.csv", false},  // no such import
        {"3\t-1\t0\t0\t10\tt\ta.csv", false}, // no negative counts
        {"3\t0\t0\t0\t-10\tt\ta.csv", false},
        {"3\tx\t0\t0\t10\tt\ta.csv", false},
        {"3\t0\t0\t0\t10", false},
        {"3\t0\t0\t10\tt\ta.csv", true}, // an earlier version's record: one total
        {"3\t0\t0\tx\tt\ta.csv", false},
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
        const CImportInProgress record(m_db, ImportKind::TodoMemo, "/home/u/목록.csv", {0, 5},
                                       "2026-12-13 09:00:00.000");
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

// A file of 20,000 entries in one group, cut after 4,097 entries: the
// notice counts the group against the groups and the entries against the
// entries, never the two added together.
TEST_F(ImportInProgressTest, TheNoticeCountsGroupsAndEntriesEachAgainstTheirOwnTotal)
{
    CAddressTbData earlier;
    earlier.m_nAgType = 1;
    earlier.m_llArNo = 1;
    earlier.m_strArName = "전부터 있던 연락처";
    ASSERT_EQ(m_db.Address_Add(earlier), 0);
    const CImportInProgress record(m_db, ImportKind::Addressbook, "/home/u/거래처.csv", {1, 20000},
                                   "2026-12-13 09:00:00.000");
    ASSERT_TRUE(StoreImportedGroup(m_db, 77, 4097));
    const std::optional<InterruptedImport> cut = CImportInProgress::Take(m_db);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->total.nGroups, 1);
    EXPECT_EQ(cut->total.nRows, 20000);
    EXPECT_EQ(cut->kept.nGroups, 1);
    EXPECT_EQ(cut->kept.nRows, 4097);
    const std::string message = InterruptedImportMessage(*cut);
    EXPECT_NE(message.find("저장된 항목: 그룹 1 개 (전체 1 개 중), 연락처 4097 건 (전체 20000 건 중)\n"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find("20001"), std::string::npos) << message;
}

// A record an earlier version left (one total for groups and entries) is
// still told; a memo import's one total is its memos'.
TEST_F(ImportInProgressTest, AnEarlierVersionsRecordIsToldWithItsOneTotal)
{
    struct Case {
        const char *value;
        const char *line;
    } cases[] = {
        {"1\t0\t0\t20001\t2026-12-13 09:00:00\t거래처.csv", "저장된 항목: 그룹 0 개, 연락처 0 건 (전체 20001 건 중)\n"},
        {"3\t0\t0\t10\t2026-12-13 09:00:00\t할일.csv", "저장된 항목: Todo메모 0 건 (전체 10 건 중)\n"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(m_db.SysConfig_Set("user01", "IMPORT", "IN_PROGRESS", c.value), 0);
        const std::optional<InterruptedImport> cut = CImportInProgress::Take(m_db);
        ASSERT_TRUE(cut.has_value()) << c.value;
        const std::string message = InterruptedImportMessage(*cut);
        EXPECT_NE(message.find(c.line), std::string::npos) << message;
        EXPECT_NE(message.find("시작: 2026-12-13 09:00:00\n"), std::string::npos) << message;
    }
}

} // namespace
