// The data layer against raw prepared sqlite3 statements on the same work,
// the two in turns.
// Target: within 1.3x of raw SQLite. The ratio is printed at the end.
#include "CQDBManager.h"
#include "bench_folder.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include "paired_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>


namespace {

// Measures two kinds of writing through CQDBManager and through sqlite3 directly: one large
// transaction of call rows, and many tiny ones that change a single setting. Each side has a
// database file of its own, so neither waits for the other's locks or finds its rows. Statements
// and values are kept alike on both sides, which leaves the layer's own cost as the difference.
// The ratios are printed by main after the run.
constexpr int kBatch = 10000;
// Both sides run this very text. It has twelve placeholders, so the value list in the layer's call
// and the bind positions in RawInsertBatch must follow the same order.
const char kInsertCall[] =
    "INSERT INTO CallLog (szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, szCalleePhone, nCallResult, "
    "nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo) VALUES (?, ?, ?, DATETIME(?), ?, ?, ?, ?, ?, ?, ?, ?)";

void OpenUpgraded(CQDBManager &db, const BenchFolder &folder)
{
    std::string error;
    db.OpenDB(folder.Path(), "Halvick.dat", error);
    PrepareDatabaseAtStart(db);
}

// Prepares the statement once and runs it for every row inside one transaction. The call numbers
// are 0 to 9,999 each time, so the table has to be emptied between runs.
void RawInsertBatch(sqlite3 *db)
{
    sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, kInsertCall, -1, &st, nullptr);
    for (int i = 0; i < kBatch; ++i) {
        // All twelve values are bound again for each row, even those that do not change, because
        // the layer is also given all twelve with every ExecQuery.
        sqlite3_bind_text(st, 1, "bench", -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, i);
        sqlite3_bind_int(st, 3, 2);
        sqlite3_bind_text(st, 4, "2026-12-12 10:00:00", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, "0212345678", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, "01012345678", -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 7, 200);
        sqlite3_bind_int(st, 8, 3);
        sqlite3_bind_int(st, 9, 0);
        sqlite3_bind_int64(st, 10, 0);
        sqlite3_bind_text(st, 11, "홍길동", -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 12, 0);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr);
}

// The two sides take turns on databases of their own, each emptied untimed
// before its run.
void BM_InsertBatch_DataLayerAndRaw(benchmark::State &state)
{
    BenchFolder layerFolder("hv_bench_layer_"), rawFolder("hv_bench_raw_");
    CQDBManager db;
    OpenUpgraded(db, layerFolder);
    db.SetUserID("bench");
    {
        // This manager only creates and upgrades the raw side's file, and is gone before the raw
        // handle opens it.
        CQDBManager setup;
        OpenUpgraded(setup, rawFolder);
    }
    sqlite3 *raw = nullptr;
    sqlite3_open(rawFolder.File().c_str(), &raw);
    bool committed = true;
    TimeSidesInTurns(state,
                     {"layer",
                      [&] {
                          CDbTransaction tx(db, "bench");
                          for (int i = 0; i < kBatch; ++i)
                              db.ExecQuery(kInsertCall, {"bench", static_cast<int64_t>(i), 2, "2026-12-12 10:00:00",
                                                         "0212345678", "01012345678", 200, 3, 0, 0, "홍길동", 0});
                          // Commit stands on the left so that it is called in every turn. The
                          // other way round, one failure would make && skip all later commits.
                          // Once false, the flag stays false.
                          committed = tx.Commit() && committed;
                      },
                      [&] { db.ExecQuery("DELETE FROM CallLog"); }},
                     {"raw", [&] { RawInsertBatch(raw); },
                      [&] { sqlite3_exec(raw, "DELETE FROM CallLog", nullptr, nullptr, nullptr); }});
    sqlite3_close(raw);
    // A failed commit marks the whole result as an error, so that a time for rows that were not
    // stored is not taken as valid.
    if (!committed)
        state.SkipWithError("commit failed");
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Each write is its own transaction, as a changed option is: the disk's
// syncs are most of its time, for both sides alike.
void BM_Settings_DataLayerAndRaw(benchmark::State &state)
{
    BenchFolder layerFolder("hv_bench_layer_"), rawFolder("hv_bench_raw_");
    CQDBManager db;
    std::string error;
    // The file is opened without the schema upgrade of OpenUpgraded, as just the SysConfig table
    // is used here.
    db.OpenDB(layerFolder.Path(), "Halvick.dat", error);
    sqlite3 *raw = nullptr;
    sqlite3_open(rawFolder.File().c_str(), &raw);
    sqlite3_stmt *del = nullptr, *ins = nullptr, *sel = nullptr;
    sqlite3_prepare_v2(raw, "DELETE FROM SysConfig WHERE szUserID = ? AND szGroup = ? AND szName = ?", -1, &del,
                       nullptr);
    // No columns are named, so this depends on SysConfig having exactly four, in the order user,
    // group, name and value.
    sqlite3_prepare_v2(raw, "INSERT INTO SysConfig VALUES(?, ?, ?, ?)", -1, &ins, nullptr);
    sqlite3_prepare_v2(raw, "SELECT szValue FROM SysConfig WHERE szUserID = ? AND szGroup = ? AND szName = ?", -1,
                       &sel, nullptr);
    // The three statements begin with the same three parameters, so one helper serves them all.
    // The INSERT takes its value separately as parameter 4.
    auto bindKey = [](sqlite3_stmt *st) {
        sqlite3_bind_text(st, 1, "bench", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "PROGRAM_USER_OPT", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "CidPopupTime", -1, SQLITE_TRANSIENT);
    };
    // Each side counts for itself, and every turn writes a number one higher than the last, so the
    // stored value really changes each time.
    int layerValue = 0, rawValue = 0;
    TimeSidesInTurns(
        state,
        {"layer",
         [&] {
             db.SysConfig_SetInt("bench", "PROGRAM_USER_OPT", "CidPopupTime", ++layerValue);
             int value = 0;
             db.SysConfig_GetInt("bench", "PROGRAM_USER_OPT", "CidPopupTime", &value);
             benchmark::DoNotOptimize(value);
         }},
        {"raw", [&] {
             const std::string value = std::to_string(++rawValue);
             // The delete and the insert share one transaction. Apart, they would be two commits,
             // with a moment between them when the setting does not exist.
             sqlite3_exec(raw, "begin transaction;", nullptr, nullptr, nullptr);
             bindKey(del);
             sqlite3_step(del);
             sqlite3_reset(del);
             bindKey(ins);
             sqlite3_bind_text(ins, 4, value.c_str(), -1, SQLITE_TRANSIENT);
             sqlite3_step(ins);
             sqlite3_reset(ins);
             sqlite3_exec(raw, "commit transaction;", nullptr, nullptr, nullptr);
             bindKey(sel);
             // The text belongs to the statement and is valid only until the reset, so it is
             // converted to a number first.
             if (sqlite3_step(sel) == SQLITE_ROW)
                 benchmark::DoNotOptimize(atoi(reinterpret_cast<const char *>(sqlite3_column_text(sel, 0))));
             // The reset also ends the read that the SELECT holds open, so nothing is pending when
             // the next turn begins its transaction.
             sqlite3_reset(sel);
         }});
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
    sqlite3_finalize(sel);
    sqlite3_close(raw);
}

BENCHMARK(BM_InsertBatch_DataLayerAndRaw)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Settings_DataLayerAndRaw)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

// The reporter gathers the results during the run, so the ratios can be asked for only afterwards,
// each with the limit of 1.3 and the name of the function that was registered.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("10,000 inserts", "BM_InsertBatch_DataLayerAndRaw", "raw SQLite", 1.3);
    reporter.PrintRatio("settings write and read", "BM_Settings_DataLayerAndRaw", "raw SQLite", 1.3);
    benchmark::Shutdown();
    return 0;
}
