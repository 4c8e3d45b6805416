// Importing 10,000 to-do memos from an .xlsx file through the import grid's
// logic, against reading the same file with the same reader and making the
// same statements raw: per memo the look-up of its number, then in its own
// transaction the next number and the insert, as the to-do add does.
// Target: within 1.5x. The ratio is printed at the end.
#include "CImportGridModel.h"
#include "CQDBManager.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetWriter.h"
#include "bench_folder.h"
#include "daily_log.h"
#include "schema_upgrade.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

// Each benchmark makes its own folder, workbook and upgraded data file, then times reading the
// workbook together with storing its memos. The grid side goes through CQDBManager and
// CImportGridModel, the raw side through its own SQLite connection and prepared statements. Before
// each timed pass ClearTodos empties the table with the clock paused, so numbering starts from an
// empty table on both sides. The reporter in main sets one time against the other.
constexpr int kMemos = 10000;

// The sheet the user exported earlier: the names row, then one memo a row.
std::string MakeWorkbook(const BenchFolder &folder)
{
    // The raw benchmark reads cells by position, so this column order is fixed: 0 text, 1 and 2
    // position, 3 and 4 size, 5 colour, 6 time.
    SheetTable table;
    table.strSheetName = "TodoMemo Sheet";
    table.headers = {"메모", "X 좌표", "Y 좌표", "너비", "높이", "색상", "등록일시"};
    // Memo 1705, for instance, gets x = 1705 % 1700 = 5 and colour 1705 % 6 = 1.
    for (int i = 0; i < kMemos; ++i)
        table.rows.push_back({"할 일 " + std::to_string(i) + ", 회의 준비", std::to_string(i % 1700), "0", "200", "200",
                              std::to_string(i % 6), "2026-12-13 05:00:00"});
    const std::string path = (folder.dir / "todo.xlsx").string();
    std::string error;
    WriteXlsx(path, table, &error);
    return path;
}

// Answers each question with yes at once, so that the import runs through without waiting for a
// user.
class AlwaysYes : public IImportGridUi {
public:
    void Inform(const std::string &) override {}
    bool Ask(const std::string &, bool) override { return true; }
};

// Works through a short-lived connection of its own, so both benchmarks can call it whichever
// handle they hold. The rows of all users go, the layout stays.
void ClearTodos(const BenchFolder &folder)
{
    sqlite3 *db = nullptr;
    sqlite3_open(folder.File().c_str(), &db);
    sqlite3_exec(db, "DELETE FROM TodoMemo", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The database at the program's current layout.
void OpenUpgraded(const BenchFolder &folder, CQDBManager &db)
{
    std::string error;
    db.OpenDB(folder.Path(), "Halvick.dat", error);
    PrepareDatabaseAtStart(db);
    db.SetUserID("bench");
}

void BM_TodoImport_Grid(benchmark::State &state)
{
    BenchFolder folder("hv_memo_bench_", true);
    const std::string xlsx = MakeWorkbook(folder);
    CQDBManager db;
    OpenUpgraded(folder, db);
    // The log is switched on, so whatever the import writes to it counts in the grid's time.
    CDailyLog log(folder.Path(), "HalvickLog");
    log.SetEnabled(true);
    AlwaysYes ui;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTodos(folder);
        state.ResumeTiming();
        SpreadsheetRows sheet = ReadSpreadsheet(xlsx);
        // The rows are moved into the grid, which is why the sheet is read anew in each pass.
        CImportGridModel grid(kImportTodoMemo, std::move(sheet.rows));
        grid.SetAllTicked(true);
        // Must follow SetAllTicked, which would tick this row again.
        grid.SetTicked(0, false);  // the names row
        if (!grid.ImportTodoMemos(db, ui, log, {1920, 1080}, 0, "2026-12-13 05:00:00.000"))
            state.SkipWithError("import refused");
    }
    state.SetItemsProcessed(state.iterations() * kMemos);
}

void BM_TodoImport_Raw(benchmark::State &state)
{
    BenchFolder folder("hv_memo_bench_", true);
    const std::string xlsx = MakeWorkbook(folder);
    {
        // This manager only brings the file to the current layout; its scope ends before the raw
        // connection is opened.
        CQDBManager upgraded;
        OpenUpgraded(folder, upgraded);
    }
    sqlite3 *db = nullptr;
    sqlite3_open(folder.File().c_str(), &db);
    sqlite3_stmt *get = nullptr, *max = nullptr, *ins = nullptr;
    // The three statements are prepared once, outside the timed loop, and only rebound for each
    // memo.
    sqlite3_prepare_v2(db,
                       "SELECT szUserID, nTodoMemoNo, szTodoMemo, szPeerPhone, szCallTitle, nIsPopup, nBgColorIdx, "
                       "nPosX, nPosY, nWidth, nHeight, dtInsTime, dtModTime FROM TodoMemo WHERE szUserID = ? AND "
                       "nTodoMemoNo = ?",
                       -1, &get, nullptr);
    sqlite3_prepare_v2(db, "SELECT MAX(nTodoMemoNo) FROM TodoMemo WHERE szUserID = ?", -1, &max, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO TodoMemo(szUserID, nTodoMemoNo, szTodoMemo, szPeerPhone, szCallTitle, nIsPopup, "
                       "nBgColorIdx, nPosX, nPosY, nWidth, nHeight, dtInsTime, dtModTime) "
                       "VALUES(?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, DATETIME(?), DATETIME(?))",
                       -1, &ins, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        ClearTodos(folder);
        state.ResumeTiming();
        SpreadsheetRows sheet = ReadSpreadsheet(xlsx);
        // Starts at 1 to pass over the names row, which the grid side unticks.
        for (size_t r = 1; r < sheet.rows.size(); ++r) {
            const auto &row = sheet.rows[r];
            sqlite3_bind_text(get, 1, "bench", -1, SQLITE_TRANSIENT);
            // Numbers given below start at 1, so looking up 0 finds no row: the cost measured is
            // that of a look-up that misses.
            sqlite3_bind_int(get, 2, 0);
            while (sqlite3_step(get) == SQLITE_ROW) {
            }
            sqlite3_reset(get);
            sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
            sqlite3_bind_text(max, 1, "bench", -1, SQLITE_TRANSIENT);
            sqlite3_step(max);
            // On the emptied table MAX gives NULL, which reads as 0, so the first memo becomes 1
            // and the next 2. The value has to be taken before the reset.
            const int next = sqlite3_column_int(max, 0) + 1;
            sqlite3_reset(max);
            sqlite3_bind_text(ins, 1, "bench", -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 2, next);
            sqlite3_bind_text(ins, 3, row[0].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 4, 0);
            // Parameters follow the insert's column list, not the sheet's: colour, cell 5, comes
            // before position and size. The two '' literals take no parameter number.
            sqlite3_bind_int(ins, 5, std::stoi(row[5]));
            sqlite3_bind_int(ins, 6, std::stoi(row[1]));
            sqlite3_bind_int(ins, 7, std::stoi(row[2]));
            sqlite3_bind_int(ins, 8, std::stoi(row[3]));
            sqlite3_bind_int(ins, 9, std::stoi(row[4]));
            sqlite3_bind_text(ins, 10, row[6].c_str(), -1, SQLITE_TRANSIENT);
            // DATETIME drops the fraction, so 05:00:00 is stored.
            sqlite3_bind_text(ins, 11, "2026-12-13 05:00:00.000", -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
            sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr);
        }
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(get);
    sqlite3_finalize(max);
    sqlite3_finalize(ins);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kMemos);
}

// A fixed iteration count adds "/iterations:1" to the reported name; the names given to AddRatio
// in main must carry the same suffix.
BENCHMARK(BM_TodoImport_Grid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TodoImport_Raw)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    RatioReporter reporter;
    reporter.AddRatio("10,000 to-dos from .xlsx", "BM_TodoImport_Grid/iterations:1", "BM_TodoImport_Raw/iterations:1",
                      1.5, "the same reader and raw inserts");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
