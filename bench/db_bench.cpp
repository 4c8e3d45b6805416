// The data layer against raw prepared sqlite3 statements on the same work.
// Target: within 1.3x of raw SQLite. The ratio is printed at the end.
#include "CQDBManager.h"
#include "bench_folder.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>


namespace {

constexpr int kBatch = 10000;
const char kInsertCall[] =
    "INSERT INTO CallLog (szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, szCalleePhone, nCallResult, "
    "nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo) VALUES (?, ?, ?, DATETIME(?), ?, ?, ?, ?, ?, ?, ?, ?)";

void BM_InsertBatch_DataLayer(benchmark::State& state)
{
    BenchFolder folder("hv_bench_");
    CQDBManager db;
    std::string error;
    db.OpenDB(folder.dir.string() + "/", "Halvick.dat", error);
    PrepareDatabaseAtStart(db);
    db.SetUserID("bench");
    for (auto _ : state) {
        state.PauseTiming();
        db.ExecQuery("DELETE FROM CallLog");
        state.ResumeTiming();
        CDbTransaction tx(db, "bench");
        for (int i = 0; i < kBatch; ++i)
            db.ExecQuery(kInsertCall, {"bench", static_cast<int64_t>(i), 2, "2026-12-12 10:00:00", "0212345678",
                                       "01012345678", 200, 3, 0, 0, "홍길동", 0});
        if (!tx.Commit())
            state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_InsertBatch_RawSqlite(benchmark::State& state)
{
    BenchFolder folder("hv_bench_");
    {
        CQDBManager db;
        std::string error;
        db.OpenDB(folder.dir.string() + "/", "Halvick.dat", error);
        PrepareDatabaseAtStart(db);
    }
    sqlite3* db = nullptr;
    sqlite3_open(folder.File().c_str(), &db);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM CallLog", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kInsertCall, -1, &st, nullptr);
        for (int i = 0; i < kBatch; ++i) {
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
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Settings_DataLayer(benchmark::State& state)
{
    BenchFolder folder("hv_bench_");
    CQDBManager db;
    std::string error;
    db.OpenDB(folder.dir.string() + "/", "Halvick.dat", error);
    int i = 0;
    for (auto _ : state) {
        db.SysConfig_SetInt("bench", "PROGRAM_USER_OPT", "CidPopupTime", ++i);
        int value = 0;
        db.SysConfig_GetInt("bench", "PROGRAM_USER_OPT", "CidPopupTime", &value);
        benchmark::DoNotOptimize(value);
    }
}

void BM_Settings_RawSqlite(benchmark::State& state)
{
    BenchFolder folder("hv_bench_");
    sqlite3* db = nullptr;
    sqlite3_open(folder.File().c_str(), &db);
    sqlite3_stmt *del = nullptr, *ins = nullptr, *sel = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM SysConfig WHERE szUserID = ? AND szGroup = ? AND szName = ?", -1, &del,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO SysConfig VALUES(?, ?, ?, ?)", -1, &ins, nullptr);
    sqlite3_prepare_v2(db, "SELECT szValue FROM SysConfig WHERE szUserID = ? AND szGroup = ? AND szName = ?", -1, &sel,
                       nullptr);
    auto bindKey = [](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 1, "bench", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "PROGRAM_USER_OPT", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "CidPopupTime", -1, SQLITE_TRANSIENT);
    };
    int i = 0;
    for (auto _ : state) {
        const std::string value = std::to_string(++i);
        sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
        bindKey(del);
        sqlite3_step(del);
        sqlite3_reset(del);
        bindKey(ins);
        sqlite3_bind_text(ins, 4, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr);
        bindKey(sel);
        if (sqlite3_step(sel) == SQLITE_ROW)
            benchmark::DoNotOptimize(atoi(reinterpret_cast<const char*>(sqlite3_column_text(sel, 0))));
        sqlite3_reset(sel);
    }
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
    sqlite3_finalize(sel);
    sqlite3_close(db);
}

BENCHMARK(BM_InsertBatch_DataLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertBatch_RawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings_DataLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Settings_RawSqlite)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv)
{
    InitializeForRatios(argc, argv);
    RatioReporter reporter;
    reporter.AddRatio("10,000 inserts", "BM_InsertBatch_DataLayer", "BM_InsertBatch_RawSqlite", 1.3);
    reporter.AddRatio("settings write and read", "BM_Settings_DataLayer", "BM_Settings_RawSqlite", 1.3);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
