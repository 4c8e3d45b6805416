// An import killed in the middle of its rows: the next start learns which
// import was cut and what it kept, and importing the same file again stores
// only what the first run did not.
#include "CImportGridModel.h"
#include "CImportInProgress.h"
#include "KillBetweenCommits.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "import_duplicates.h"
#include "import_ui_fake.h"
#include "memo_import_flow.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class MemoImportKillTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        m_log.SetProgramFolder(m_folder);
        m_log.SetEnabled(true);
    }
    std::string WriteTodoFile(int nRows)
    {
        const std::string path = m_folder + "todo.csv";
        std::ofstream out(path, std::ios::binary);
        out << "메모,X 좌표,Y 좌표,너비,높이,색상,등록일시\r\n";
        for (int i = 0; i < nRows - 2; ++i)
            out << "할 일 " << i << ",100,100,300,300,2,2026-01-01 10:00:00\r\n";
        // The same memo twice in one file is two memos.
        out << "같은 메모,1,1,300,300,1,2026-01-02 11:00:00\r\n";
        out << "같은 메모,1,1,300,300,1,2026-01-02 11:00:00\r\n";
        return path;
    }
    int Stored()
    {
        int n = -1;
        m_db.TodoMemo_GetCount(n);
        return n;
    }
    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
};

TEST_F(MemoImportKillTest, AKilledTodoImportIsToldAndTheSameFileStoresOnlyTheRest)
{
    constexpr int kRows = 1000;
    const std::string file = WriteTodoFile(kRows);
    const test_support::KillResult killed = test_support::RunAndKillBetweenCommits(
        {TODO_IMPORT_CHILD, m_folder, "user01", file}, m_folder + "Halvick.dat", "SELECT COUNT(*) FROM TodoMemo", 100);
    ASSERT_TRUE(killed.bKilled) << killed.strWhy;

    const int nKept = Stored();
    ASSERT_GE(nKept, 100);
    ASSERT_LT(nKept, kRows);

    // The next start: which import, from which file, what it kept.
    const std::optional<InterruptedImport> cut = CImportInProgress::Take(m_db);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->kind, ImportKind::TodoMemo);
    EXPECT_EQ(cut->strFileName, "todo.csv");
    EXPECT_EQ(cut->total.nRows, kRows);
    EXPECT_EQ(cut->total.nGroups, 0);
    EXPECT_EQ(cut->kept.nRows, nKept);
    const std::string message = InterruptedImportMessage(*cut);
    EXPECT_NE(message.find("Todo메모 가져오기가 끝나지 않았습니다"), std::string::npos) << message;
    EXPECT_NE(message.find("파일: todo.csv"), std::string::npos) << message;
    EXPECT_NE(message.find("Todo메모 " + std::to_string(nKept) + " 건 (전체 " + std::to_string(kRows) + " 건 중)"),
              std::string::npos)
        << message;
    EXPECT_FALSE(CImportInProgress::Take(m_db).has_value()) << "told once";

    // The same file again: the rest only, the file's own pair both.
    MemoImportRead read = ReadMemoImport(MemoImportKind::TodoMemo, file, m_log);
    ASSERT_TRUE(read.strMessage.empty()) << read.strMessage;
    CImportGridModel grid(kImportTodoMemo, std::move(read.rows));
    grid.SetSourceName(file);
    grid.SetAllTicked(true);
    ScriptedUi ui;
    ASSERT_TRUE(grid.ImportTodoMemos(m_db, ui, m_log, {1920, 1080}, 0, "2026-12-13 10:00:00.000"));
    EXPECT_EQ(ui.shown.back(), std::to_string(kRows - nKept) + " 건을 가져오기 완료 하였습니다.\n\n이미 저장되어 "
                                                               "있는 같은 Todo메모 " +
                                   std::to_string(nKept) + " 건은 제외하였습니다.");
    EXPECT_EQ(Stored(), kRows);
    int nDistinct = 0;
    m_db.GetCount_ByQuery("SELECT COUNT(DISTINCT szTodoMemo) FROM TodoMemo WHERE szUserID = ?", {"user01"},
                          &nDistinct);
    EXPECT_EQ(nDistinct, kRows - 1);
    EXPECT_FALSE(CImportInProgress::Take(m_db).has_value()) << "an import that ended leaves no record";
}

// The record of the import goes with its last row, before the report is
// shown: a program ended while the box is up has nothing to tell at the
// next start. While the rows are stored it counts what the import sets
// out to store, the memos stored already left out.
TEST_F(MemoImportKillTest, TheRecordGoesBeforeTheReportAndCountsWhatIsToBeStored)
{
    constexpr int kRows = 10;
    const std::string file = WriteTodoFile(kRows);
    MemoImportRead read = ReadMemoImport(MemoImportKind::TodoMemo, file, m_log);
    ASSERT_TRUE(read.strMessage.empty()) << read.strMessage;
    ImportRows rows = read.rows;
    // Three of the file's memos are here already.
    {
        ImportRows firstRows;
        for (const auto &row : rows)
            if (firstRows.size() < 3 && !row.empty() && row.front().starts_with("할 일"))
                firstRows.push_back(row);
        CImportGridModel first(kImportTodoMemo, std::move(firstRows));
        first.SetAllTicked(true);
        ScriptedUi ui;
        ASSERT_TRUE(first.ImportTodoMemos(m_db, ui, m_log, {1920, 1080}, 0, "2026-12-13 10:00:00.000"));
    }
    ASSERT_EQ(Stored(), 3);

    class RecordAtReport : public ScriptedUi {
    public:
        explicit RecordAtReport(CQDBManager &db) : m_db(db) {}
        void Inform(const std::string &text) override
        {
            ScriptedUi::Inform(text);
            std::string value;
            bRecordAtReport = m_db.SysConfig_Get("user01", "IMPORT", "IN_PROGRESS", value) == DBRET_OK;
        }
        bool bRecordAtReport = true;

    private:
        CQDBManager &m_db;
    } ui(m_db);
    CImportGridModel grid(kImportTodoMemo, std::move(rows));
    grid.SetSourceName(file);
    grid.SetAllTicked(true);
    std::vector<int> totals;
    grid.SetPace([&] {
        std::string value;
        if (m_db.SysConfig_Get("user01", "IMPORT", "IN_PROGRESS", value) != DBRET_OK)
            return;
        // Kind, groups and rows before, groups and rows to store, ...
        std::vector<std::string> fields;
        for (size_t at = 0, tab; fields.size() < 5; at = tab + 1) {
            tab = value.find('\t', at);
            fields.push_back(value.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos)
                break;
        }
        if (fields.size() == 5)
            totals.push_back(std::stoi(fields[4]));
    });
    ASSERT_TRUE(grid.ImportTodoMemos(m_db, ui, m_log, {1920, 1080}, 0, "2026-12-13 10:00:00.000"));
    EXPECT_EQ(ui.shown.back(),
              "7 건을 가져오기 완료 하였습니다.\n\n이미 저장되어 있는 같은 Todo메모 3 건은 제외하였습니다.");
    EXPECT_FALSE(ui.bRecordAtReport);
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals, std::vector<int>(totals.size(), kRows - 3));
    EXPECT_EQ(Stored(), kRows);
}

TEST_F(MemoImportKillTest, StoredMemosAreUsedUpOnePerFileRow)
{
    CTodoMemoTbData memo;
    memo.m_nWidth = memo.m_nHeight = 300;
    memo.m_strModTime = "2026-12-13 09:00:00";
    for (const char *text : {"a", "a", "b"}) {
        memo.m_nTodoMemoNo = 0;
        memo.m_strTodoMemo = text;
        memo.m_strInsTime = "2026-01-01 10:00:00.000";
        ASSERT_EQ(m_db.TodoMemo_Add(&memo), DBRET_OK);
    }
    CStoredMemoKeys keys = CStoredMemoKeys::TodoMemos(m_db);
    struct Case {
        const char *text;
        std::optional<std::string> time;
        bool same;
    } cases[] = {
        {"a", "2026-01-01 10:00:00", true},      // the stored form of the time
        {"a", "2026-01-01 10:00:00.000", true},  // the file's form of it
        {"a", "2026-01-01 10:00:00", false},     // both stored "a" are used up
        {"b", "2026-01-01 10:00:01", false},     // another time: another memo
        {"b", std::nullopt, true},               // no time in the file: the text alone
        {"b", std::nullopt, false},
        {"c", std::nullopt, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keys.TakeSame(m_db, c.text, c.time), c.same) << c.text << " " << c.time.value_or("-");
}

} // namespace
