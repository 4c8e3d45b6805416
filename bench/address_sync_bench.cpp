// A whole-book resend as the program receives it: 5,000 entry events queued
// and applied as one batch, against the same rows inserted with raw prepared
// SQLite statements in one transaction, the two in turns. Target: within 1.5x
// of raw SQLite. The ratio is printed at the end.
#include "CAddressbookSync.h"
#include "CQDBManager.h"
#include "IServiceUi.h"
#include "daily_log.h"
#include "bench_folder.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include "null_service_ui.h"
#include "paired_timing.h"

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

// Opens a fresh copy of the delivered database, upgraded as at a start.
void OpenUpgraded(CQDBManager &db, const BenchFolder &folder)
{
    std::string error;
    db.OpenDB(folder.Path(), "Halvick.dat", error);
    PrepareDatabaseAtStart(db);
}

void QueueEvents(CAddressbookSync &sync)
{
    for (int i = 1; i <= kEvents; ++i) {
        const std::string texts[21] = {"0", std::to_string(i), Name(i), "01012345678", "", "", "", "회사", "", "", "",
                                       "",  "",                "",      "",            "", "0", "", "",     "", ""};
        sync.OnEvent_Tellane_SyncAddressData(0, 2, texts);
    }
}

void RawBatch(sqlite3 *db)
{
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

// The two sides take turns on databases of their own, each emptied untimed
// before its run; the facade's run takes the events in and applies them.
void BM_SyncBatch_FacadeAndRaw(benchmark::State &state)
{
    BenchFolder facadeFolder("hv_address_bench_facade_"), rawFolder("hv_address_bench_raw_");
    CQDBManager db;
    OpenUpgraded(db, facadeFolder);
    db.SetUserID("bench");
    CDailyLog log(facadeFolder.Path(), "HalvickLog");
    NullServiceUi ui{"bench"};
    CAddressbookSync sync(db, ui, log, [] { return std::string(kNow); });
    {
        CQDBManager setup;
        OpenUpgraded(setup, rawFolder);
    }
    sqlite3 *raw = nullptr;
    sqlite3_open(rawFolder.File().c_str(), &raw);
    TimeSidesInTurns(state,
                     {"facade",
                      [&] {
                          QueueEvents(sync);
                          sync.OnTimer_SyncAddressbook();
                      },
                      [&] { db.ExecQuery("DELETE FROM Address"); }},
                     {"raw", [&] { RawBatch(raw); },
                      [&] { sqlite3_exec(raw, "DELETE FROM Address", nullptr, nullptr, nullptr); }});
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * kEvents);
}

BENCHMARK(BM_SyncBatch_FacadeAndRaw)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("5000 sync events as one batch", "BM_SyncBatch_FacadeAndRaw", "raw SQLite", 1.5);
    benchmark::Shutdown();
    return 0;
}
