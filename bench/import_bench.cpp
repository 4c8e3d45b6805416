// The import wizard's four steps (without windows) over 20,000 rows, the
// duplicate test against a 2,000-entry book included, against inserting the
// same entries raw in one transaction, the two taken in turns. Target:
// within 3x. The ratio is printed at the end. The program's database is
// upgraded as the program upgrades it at its start (its lookup and text
// indexes with their triggers), so the steps that write to it pay what they
// pay on a user's PC.
#include "delivered_files.h"
#include "import_fields.h"
#include "import_ui.h"

#include "../import_wizard/tests/headless_steps.h"
#include "paired_timing.h"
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
        sqlite3_prepare_v2(db,
                           "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone) "
                           "VALUES ('bench', ?, 0, ?, ?, ?)",
                           -1, &st, nullptr);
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

// The four steps and the raw inserts take turns, and their median times are
// compared: as two benchmarks one after the other each met another load on
// the shared machine, and the ratio of five runs spread from 2.95 to 5.33.
void BM_Import_FourStepsAndRawInserts(benchmark::State &state)
{
    Folder importFolder, rawFolder;
    const ImportRows rows = MakeRows();
    ImportSession session;
    session.strUserID = "bench";
    session.strMainDBPath = (importFolder.dir / "Halvick.dat").string();
    session.strImportDBPath = (importFolder.dir / "AddressbookImport.dat").string();
    YesUi ui;
    // The file's rows are read before the import starts, as the raw side's
    // rows are made before its clock runs; the steps keep no state between runs.
    HeadlessSteps steps(session, ui, ExportTitles(), rows);
    bool finished = true;

    sqlite3 *db = nullptr;
    sqlite3_open((rawFolder.dir / "AddressbookImport.dat").c_str(), &db);
    const TurnSide import{"import", [&] { finished = RunImport(session, ui, steps) == 1 && finished; }};
    const TurnSide raw{"raw",
                       [&] {
                           sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
                           sqlite3_stmt *st = nullptr;
                           sqlite3_prepare_v2(db,
                                              "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, "
                                              "szMobilePhone, szCompany, szAddress, nDisplaySeq) VALUES "
                                              "('bench', 1, 0, ?, ?, ?, ?, ?, ?)",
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
                       },
                       [&] { sqlite3_exec(db, "DELETE FROM Address", nullptr, nullptr, nullptr); }};
    TimeSidesInTurns(state, import, raw);
    sqlite3_close(db);
    if (!finished)
        state.SkipWithError("import did not finish");
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

// Enough turns that the median leaves out the ones another program's load
// disturbed.
BENCHMARK(BM_Import_FourStepsAndRawInserts)->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("20,000-row import, four steps", "BM_Import_FourStepsAndRawInserts", "raw SQLite inserts", 3.0);
    benchmark::Shutdown();
    return 0;
}
