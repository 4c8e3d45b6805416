// The call-history page filled with its first page after a login, with
// 100,000 calls and 100,000 messages stored: the page's count and first page
// read as the page reads them (its page source: the count as far as the page
// bar needs it, then the 100 newest calls with their class) and the page's
// rows built, against raw SQLite running the same two statements.
//
// The whole login road (the control, the downloads, the main window) is not
// driven here: what the page adds to it is this list and these rows, so the
// benchmark times the page's InitData work without its window.
#include "bench_database.h"
#include "call_log_page_source.h"
#include "call_log_rows.h"
#include "history_seed.h"
#include "paged_list_model.h"
#include "paired_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
const char kUser[] = "bench";

BenchDatabase &Database()
{
    // Static, not leaked: its folder (some 60 MB) is removed at the end.
    static BenchDatabase bench("hv_login_first_page_bench", kUser);
    static const bool seeded = (SeedCallsAndMessages(bench.dir / "Halvick.dat", kUser, kRows), true);
    (void)seeded;
    return bench;
}

// The page's work once; the number of rows it shows.
int FirstPageThroughHistory()
{
    CQDBManager &db = Database().db;
    CallLogRowContext context;
    context.lineRecordSvcType = [](const std::string &) -> std::optional<int> { return 2000; };
    context.memoProgress = [&db](int64_t llCallLogNo) {
        CCallMemoTbData memo;
        memo.m_llCallLogNo = llCallLogNo;
        db.CallMemoProgress_Get(memo);
        return memo.m_nProgress;
    };
    context.now = [] { return std::chrono::system_clock::now(); };
    CCallLogRowSource rows(std::make_unique<CCallLogPageSource>(db, CQDBManager::CallLogListFilter{}), context);
    CPagedListModel paging(kCallLogPageSize);
    paging.Init([&rows](int nLimit) { return rows.CountRows(nLimit); }, 1);
    const int shown = rows.ShowRows(paging.FirstIndex(), paging.ShownCount());
    for (int i = paging.FirstIndex(); i < paging.FirstIndex() + shown; ++i)
        benchmark::DoNotOptimize(rows.Row(i).strPeerText.data());
    return shown;
}

struct RawCall {
    int64_t no;
    std::string time, caller, callee, name;
    int kind, result, cls;
};

// The same two statements on raw SQLite once; the number of rows read.
int FirstPageRaw(sqlite3 *db)
{
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM (SELECT 1 FROM CallLog WHERE szUserID = ? LIMIT 1001)", -1, &count,
                       nullptr);
    sqlite3_bind_text(count, 1, kUser, -1, SQLITE_STATIC);
    sqlite3_step(count);
    benchmark::DoNotOptimize(sqlite3_column_int(count, 0));
    sqlite3_finalize(count);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT nCallLogNo, dtCallTime, szCallerPhone, szCalleePhone, szPeerName, nCallKind, "
                       "nCallResult, (SELECT nClass FROM CallClass WHERE CallClass.nCallLogNo = CallLog.nCallLogNo)"
                       " FROM CallLog WHERE szUserID = ? ORDER BY dtCallTime DESC, nCallLogNo DESC LIMIT 100",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
    std::vector<RawCall> rows;
    const auto text = [st](int col) {
        const unsigned char *t = sqlite3_column_text(st, col);
        return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
    };
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(st, 0), text(1), text(2), text(3), text(4), sqlite3_column_int(st, 5),
                        sqlite3_column_int(st, 6), sqlite3_column_int(st, 7)});
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(rows.data());
    return static_cast<int>(rows.size());
}

// The page and the raw statements take turns, thousands of times, and their
// medians are compared, so that five runs agree on a loaded machine (a run
// of a few iterations was at the mercy of one slow one, and two benchmarks
// run one after the other met different loads).
void BM_FirstPage_HistoryAndRaw(benchmark::State &state)
{
    Database();
    sqlite3 *db = nullptr;
    sqlite3_open((Database().dir / "Halvick.dat").c_str(), &db);
    bool full = true;
    TimeInTurns(
        state, "history", [&] { full = FirstPageThroughHistory() == kCallLogPageSize && full; }, "raw",
        [&] { full = FirstPageRaw(db) == kCallLogPageSize && full; });
    sqlite3_close(db);
    if (!full)
        state.SkipWithError("the history is not what was stored");
}

BENCHMARK(BM_FirstPage_HistoryAndRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("call history's first page (100,000 calls)", "BM_FirstPage_HistoryAndRaw", "raw SQLite", 2.0);
    benchmark::Shutdown();
    return 0;
}
