// The database share of the loading after a login, with 100,000 calls and
// 100,000 messages stored for the user: the counts that choose the history
// downloads and the shared-memo download, and the clean-up of reservations,
// through the data layer and the loading's decisions, against the same
// statements on raw sqlite3, the two in turns. Target: within 2x of raw
// SQLite.
#include "PostLoginPlan.h"
#include "bench_database.h"

#include "history_seed.h"
#include "paired_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

constexpr int kRows = 100000;
const char kUser[] = "bench";

const char *const kLoadingStatements[] = {
    "SELECT COUNT(*) FROM CallLog WHERE szUserID = ?",
    "SELECT COUNT(*) FROM SmsLog WHERE szUserID = ?",
    "SELECT COUNT(*) FROM SmsLog WHERE (szUserID = ?) AND ((nSmsResult = 2000) Or (nSmsResult = 2900 and "
    "(dtReserveTime > DATETIME('NOW', 'LOCALTIME', '-48 hours') and dtReserveTime < DATETIME('NOW', 'LOCALTIME', "
    "'+24 hours')) ))",
    "DELETE FROM ReserveSmsLog WHERE nSmsLogNo IN (SELECT nSmsLogNo FROM SmsLog WHERE szUserID = ? AND nSmsKind != 6) "
    "OR nSmsLogNo NOT IN (SELECT nSmsLogNo FROM SmsLog)",
    "SELECT COUNT(*) FROM CallMemo WHERE szUserID = ? AND nMemoType = 2",
};

// One database for the whole run: filling it is not what is measured.
BenchDatabase &Database()
{
    // Static, not leaked: its folder (some 60 MB) is removed at the end.
    static BenchDatabase bench("hv_post_login_bench", kUser);
    static const bool seeded = (SeedCallsAndMessages(bench.dir / "Halvick.dat", kUser, kRows), true);
    (void)seeded;
    return bench;
}

// The data layer and the raw statements take turns on the same database.
void BM_LoadingSteps_DataLayerAndRaw(benchmark::State &state)
{
    CQDBManager &db = Database().db;
    sqlite3 *raw = nullptr;
    sqlite3_open((Database().dir / "Halvick.dat").c_str(), &raw);
    bool whole = true;
    TimeSidesInTurns(state,
                     {"layer",
                      [&] {
                          int nCalls = 0, nSms = 0, nWaiting = 0, nMemos = 0;
                          const int nCallRet = db.CallLog_GetCount(nCalls);
                          const int nSmsRet = db.SmsLog_GetCount(nSms);
                          const int nWaitRet = db.SmsLog_GetCount_SendWait(nWaiting);
                          db.ReserveSmsLog_DelUnnecessary();
                          const int nMemoRet = db.CallMemo_GetCount(kCallMemoTypePublic, nMemos);
                          benchmark::DoNotOptimize(ChooseCallDownload(nCallRet, nCalls));
                          benchmark::DoNotOptimize(ChooseSmsDownload(nSmsRet, nSms, nWaitRet, nWaiting));
                          benchmark::DoNotOptimize(NeedFullPublicMemoDownload(nMemoRet, nMemos, true, 0));
                          whole = nCalls == kRows && nSms == kRows && whole;
                      }},
                     {"raw", [&] {
                          for (const char *sql : kLoadingStatements) {
                              sqlite3_stmt *st = nullptr;
                              sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
                              sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
                              while (sqlite3_step(st) == SQLITE_ROW)
                                  benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
                              sqlite3_finalize(st);
                          }
                      }});
    sqlite3_close(raw);
    if (!whole)
        state.SkipWithError("the history is not what was stored");
}

BENCHMARK(BM_LoadingSteps_DataLayerAndRaw)->Unit(benchmark::kMillisecond)->Iterations(150);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("loading steps (100,000 + 100,000)", "BM_LoadingSteps_DataLayerAndRaw", "raw SQLite", 2.0);
    benchmark::Shutdown();
    return 0;
}
