// The lines the import of to-do memos from a file writes a memo in the daily
// log. Each line opens, locks, writes and closes the day's file, and a file
// brings thousands of memos: what a memo writes is held to a known count.
// The import runs over N rows and over 2N, each time into an empty table,
// and what the N more rows added is counted, in all and by the beginning of
// each line.
#include "LogLines.h"
#include "CImportGridModel.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "import_ui_fake.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct LinesOfAKind {
    const char *prefix;
    int perRecord;
};

class TodoImportLogLines : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user01");
        // The main window hands its log switch to the data layer: both
        // write the same day's file.
        m_db.SetLogEnable(true);
        m_log.SetProgramFolder(m_folder);
        m_log.SetEnabled(true);
    }

    // The lines of each kind (and, last, of all kinds) one import of n rows
    // wrote, into an empty table (emptied beside the data layer, whose
    // statements are logged).
    std::vector<int> LinesOfOneImport(const std::vector<LinesOfAKind> &kinds, int n)
    {
        m_db.Connection().execDML("DELETE FROM TodoMemo");
        ImportRows rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({"할 일 " + std::to_string(i), "10", "20", "300", "250", std::to_string(i % 6),
                            i % 2 ? "2026-12-13 05:00:00" : ""});
        CImportGridModel grid(kImportTodoMemo, std::move(rows));
        grid.SetSourceName("todo.csv");
        grid.SetAllTicked(true);
        ScriptedUi ui;
        const std::string before = ReadLogFile();
        EXPECT_TRUE(grid.ImportTodoMemos(m_db, ui, m_log, {1920, 1080}, 0, "2026-12-13 05:00:00.000"));
        EXPECT_EQ(RowCount(m_db, "TodoMemo"), n);
        const std::string after = ReadLogFile();
        std::vector<int> lines;
        for (const LinesOfAKind &kind : kinds)
            lines.push_back(LinesBeginningWith(after, kind.prefix) - LinesBeginningWith(before, kind.prefix));
        lines.push_back(LinesBeginningWith(after, "") - LinesBeginningWith(before, ""));
        return lines;
    }

    CQDBManager m_db;
    CDailyLog m_log{"", "HalvickLog"};
};

TEST_F(TodoImportLogLines, AMemoWritesTheLinesCountedForItAndNoMore)
{
    constexpr int kRows = 20;
    struct Step {
        const char *name;
        std::vector<LinesOfAKind> perRecord;
    };
    const Step steps[] = {
        // The import names two lines a memo: the row's values, and the
        // insert of TodoMemo_Add named by the statement runner; not the
        // frame of the add's own transaction (the import stores its memos
        // outside a batch).
        {"the to-do import from a file",
         {{"CDataImportDlg::OnBnClicked_btnOk()1 TodoMemo", 1},
          {"CQDBManager::ExecQuery() strQuery=INSERT", 1},
          {"CQDBManager::BeginTransaction() strWhere=CQDBManager::TodoMemo_Add()", 0},
          {"CQDBManager::CommitTransaction() strWhere=CQDBManager::TodoMemo_Add()", 0}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<int> once = LinesOfOneImport(step.perRecord, kRows);
        const std::vector<int> twice = LinesOfOneImport(step.perRecord, 2 * kRows);
        ASSERT_EQ(once.size(), twice.size());
        int perRecord = 0;
        for (size_t k = 0; k < step.perRecord.size(); ++k) {
            EXPECT_EQ(twice[k] - once[k], kRows * step.perRecord[k].perRecord) << step.perRecord[k].prefix;
            perRecord += step.perRecord[k].perRecord;
        }
        // Nothing else grows with the rows.
        EXPECT_EQ(twice.back() - once.back(), kRows * perRecord);
        EXPECT_GT(once.back(), 0);
    }
}

} // namespace
