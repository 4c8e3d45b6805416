// A whole-book resend as the program receives it: 5,000 entry events queued
// and applied as one batch, against the same rows inserted with raw prepared
// SQLite statements in one transaction. Target: within 1.5x of raw SQLite.
// The ratio is printed at the end.
#include "CAddressbookSync.h"
#include "CQDBManager.h"
#include "IServiceUi.h"
#include "daily_log.h"
#include "bench_folder.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include "null_service_ui.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>


namespace {

constexpr int kEvents = 5000;
const char kInsertAddress[] =
    "INSERT INTO Address(szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone, szOfficePhone, szHomePhone, "
    "szFaxPhone, szCompany, szTeam, szTitle, szBusiness, szZipCode, szAddress, szEMail, szMemo, szBirthday, "
    "nBirthdayType, szRelatedName, szHowKnow, szRecommender, szFavority, nPhonePriority, dtInsTime, dtModTime) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, DATETIME(?), DATETIME(?))";
const char kNow[] = "2026-12-13 10:00:00.000";

std::string Name(int i)
{
    return "연락처 " + std::to_string(i);
}

void BM_SyncBatch_Facade(benchmark::State &state)
{
    BenchFolder folder("hv_address_bench_");
    CQDBManager db;
    std::string error;
    db.OpenDB(folder.dir.string() + "/", "Halvick.dat", error);
    PrepareDatabaseAtStart(db);
    db.SetUserID("bench");
    CDailyLog log(folder.dir.string() + "/", "HalvickLog");
    NullServiceUi ui{"bench"};
    CAddressbookSync sync(db, ui, log, [] { return std::string(kNow); });
    for (auto _ : state) {
        state.PauseTiming();
        db.ExecQuery("DELETE FROM Address");
        state.ResumeTiming();
        for (int i = 1; i <= kEvents; ++i) {
            const std::string texts[21] = {"0",     std::to_string(i),
                                           Name(i), "01012345678",
                                           "",      "",
                                           "",      "회사",
                                           "",      "",
                                           "",      "",
                                           "",      "",
                                           "",      "",
                                           "0",     "",
                                           "",      "",
                                           ""};
            sync.OnEvent_Tellane_SyncAddressData(0, 2, texts);
        }
        sync.OnTimer_SyncAddressbook();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_SyncBatch_RawSqlite(benchmark::State &state)
{
    BenchFolder folder("hv_address_bench_");
    {
        CQDBManager db;
        std::string error;
        db.OpenDB(folder.dir.string() + "/", "Halvick.dat", error);
        PrepareDatabaseAtStart(db);
    }
    sqlite3 *db = nullptr;
    sqlite3_open(folder.File().c_str(), &db);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM Address", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, kInsertAddress, -1, &st, nullptr);
        for (int i = 1; i <= kEvents; ++i) {
            const std::string name = Name(i);
            int col = 1;
            sqlite3_bind_text(st, col++, "bench", -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, col++, 2);
            sqlite3_bind_int64(st, col++, 0);
            sqlite3_bind_int64(st, col++, i);
            sqlite3_bind_text(st, col++, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, col++, "01012345678", -1, SQLITE_TRANSIENT);
            for (int k = 0; k < 3; ++k)
                sqlite3_bind_text(st, col++, "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, col++, "회사", -1, SQLITE_TRANSIENT);
            for (int k = 0; k < 8; ++k)
                sqlite3_bind_text(st, col++, "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, col++, 0);
            for (int k = 0; k < 4; ++k)
                sqlite3_bind_text(st, col++, "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, col++, 1);
            sqlite3_bind_text(st, col++, kNow, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, col++, kNow, -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kEvents);
}

BENCHMARK(BM_SyncBatch_Facade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncBatch_RawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    RatioReporter reporter;
    reporter.AddRatio("5000 sync events as one batch", "BM_SyncBatch_Facade", "BM_SyncBatch_RawSqlite", 1.5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
