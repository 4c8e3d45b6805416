// The import wizard's four steps (without windows) over 20,000 rows, the
// duplicate test against a 2,000-entry book included, against inserting the
// same entries raw in one transaction. Target: within 3x. The ratio is
// printed at the end. The program's database is upgraded as the program
// upgrades it at its start (its lookup and text indexes with their triggers),
// so the steps that write to it pay what they pay on a user's PC.
#include "delivered_files.h"
#include "import_fields.h"
#include "import_ui.h"

#include "../import_wizard/tests/headless_steps.h"
#include "ratio_reporter.h"
#include "upgraded_database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 20000;
constexpr int kBookEntries = 2000;

struct YesUi : IImportUi {
    void Inform(const std::string &) override {}
    bool Ask(const std::string &, bool) override { return true; }
    std::optional<GroupChoice> ChooseGroup(QExDBManager &) override { return std::nullopt; }
};

ImportRows MakeRows()
{
    ImportRows rows;
    for (int i = 0; i < kRows; ++i) {
        std::vector<std::string> row(kFieldCount);
        row[0] = "이름" + std::to_string(i);
        row[1] = "/그룹" + std::to_string(i % 20) + "/하위" + std::to_string(i % 3);
        row[2] = "010-" + std::to_string(10000000 + i);
        row[6] = "회사";
        row[11] = "서울시 어딘가";
        rows.push_back(std::move(row));
    }
    return rows;
}

struct Folder {
    Folder()
    {
        dir = fs::temp_directory_path() / ("hv_import_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string error;
        CreateDeliveredDatabases(dir.string() + "/", true, error);
        UpgradeAsAtStart(dir.string() + "/");
        // A book some rows match by name.
        sqlite3 *db = nullptr;
        sqlite3_open((dir / "Halvick.dat").c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone) "
                               "VALUES ('bench', ?, 0, ?, ?, ?)", -1, &st, nullptr);
        for (int i = 0; i < kBookEntries; ++i) {
            const std::string name = "이름" + std::to_string(i * 7);
            const std::string mobile = "0109" + std::to_string(1000000 + i);
            sqlite3_bind_int(st, 1, 1 + i % 2);
            sqlite3_bind_int64(st, 2, i + 1);
            sqlite3_bind_text(st, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, mobile.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~Folder() { fs::remove_all(dir); }
    fs::path dir;
};

std::vector<std::string> ExportTitles()
{
    std::vector<std::string> titles;
    for (const ImportField &f : ImportFields())
        titles.push_back(f.name);
    return titles;
}

void BM_Import_FourSteps(benchmark::State &state)
{
    Folder folder;
    const ImportRows rows = MakeRows();
    ImportSession session;
    session.strUserID = "bench";
    session.strMainDBPath = (folder.dir / "Halvick.dat").string();
    session.strImportDBPath = (folder.dir / "AddressbookImport.dat").string();
    YesUi ui;
    // The file's rows are read before the import starts, as the raw side's
    // rows are made before its clock runs; the steps keep no state between runs.
    HeadlessSteps steps(session, ui, ExportTitles(), rows);
    for (auto _ : state) {
        if (RunImport(session, ui, steps) != 1)
            state.SkipWithError("import did not finish");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Import_RawInsert(benchmark::State &state)
{
    Folder folder;
    const ImportRows rows = MakeRows();
    sqlite3 *db = nullptr;
    sqlite3_open((folder.dir / "AddressbookImport.dat").c_str(), &db);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM Address", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone, "
                               "szCompany, szAddress, nDisplaySeq) VALUES ('bench', 1, 0, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const auto &row = rows[i];
            sqlite3_bind_int64(st, 1, -1 - i);
            sqlite3_bind_text(st, 2, row[0].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, row[2].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, row[6].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, row[11].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 6, i + 1);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

// Several runs, so the first one's fresh memory does not decide the time.
BENCHMARK(BM_Import_FourSteps)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Import_RawInsert)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    RatioReporter reporter;
    reporter.AddRatio("20,000-row import, four steps", "BM_Import_FourSteps/min_time:1.000", "BM_Import_RawInsert", 3.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
