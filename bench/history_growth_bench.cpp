// How the history pages grow with the history a user keeps: the call
// history's first page, the message history's "전체" tab and a text search
// of the messages, with 10,000, 100,000 and 1,000,000 calls and messages
// stored, each read through the windows' own page sources and paged list
// (the count as far as the page bar needs it, the page, its rows), against
// the same statements run on plain sqlite3. The ratio compares the count
// and the page as the page source and the paged list read them; the rows'
// texts, built the same way whatever the history's size, are timed apart.
// Each ratio's two sides are timed in turns (the window's page and the raw
// statements, or the largest history's page and the smallest's), so that a
// shared machine's changing load weighs on both alike.
//
// Targets: the 1,000,000 page within 1.5 times the raw paged query and
// within 2 times the 10,000 page; a search of 1,000,000 messages within
// 50 ms. A search the text index cannot serve (one character; two that are
// an emoji, kana or an accented letter) costs about one plain scan of the
// messages for its first page and its count together, and that scan runs
// beside the window: the window's longest stall while such a search goes on
// (the search asked for, the rows handed over and the page shown, each a
// step of the window's thread) stays far below the scan.
//
// The histories are written as the program stores them (one transaction,
// prepared statements) into a delivered file that the program's own start
// then upgrades: its lookup and text indexes are built from the stored rows,
// as on a user's PC, and nothing else is done to the file. Choose the sizes
// with --sizes=10000,100000 (all three by default); the whole run takes a
// few minutes, most of them writing the largest history.
#include "bench_database.h"
#include "business_messages.h"
#include "varied_history.h"
#include "growth_report.h"
#include "list_scan_search.h"
#include "posted_queue.h"
#include "paired_timing.h"
#include "call_log_page_source.h"
#include "call_log_rows.h"
#include "paged_list_model.h"
#include "schema_upgrade.h"
#include "sms_log_list_rows.h"
#include "sms_log_query.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

const char kUser[] = "bench";
// Two characters: the end of the rare word (never followed by another
// character), and one of the usual words (in about one message in six).
const char kRareTwoCharacters[] = "쿠폰";
const char kCommonTwoCharacters[] = "회의";
// Three characters: a name, in about one message in thirty.
const char kThreeCharacters[] = "김철수";

std::vector<int> g_sizes = {10000, 100000, 1000000};

// One history of count calls and count messages, stored newest last (as
// downloads and events add them), then opened and upgraded by the program.
struct History {
    explicit History(int count)
        : history("hv_history_growth_" + std::to_string(count), kUser, count, [count](sqlite3 *db) { Seed(db, count); }),
          base(history.base)
    {
        sqlite3_open((base.dir / "Halvick.dat").c_str(), &raw);
    }
    ~History() { sqlite3_close(raw); }

    // Each call with a message of the same party at the same time.
    static void Seed(sqlite3 *db, int count)
    {
        VariedCallWriter calls(db, kUser, count);
        sqlite3_stmt *sms = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO SmsLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, "
                           "szCalleePhone, szReplyPhone, nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, "
                           "szPeerName, nReserveGroupNo, dtReserveTime) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8, ?9, ?10, 0, 0, ?11, 0, ?4)",
                           -1, &sms, nullptr);
        std::mt19937 random(20260101);
        static const char *const names[] = {"홍길동", "김영희", "", "", "박철수", ""};
        const char *line = VariedCallWriter::kLine;
        for (int i = 0; i < count; ++i) {
            calls.Write(i, random);
            const bool out = calls.Outgoing();
            const std::string text = MessageText(random, i);
            sqlite3_bind_text(sms, 1, kUser, -1, SQLITE_STATIC);
            sqlite3_bind_int64(sms, 2, 5000000000LL + i);
            sqlite3_bind_int(sms, 3, out ? 1 : 2);
            sqlite3_bind_text(sms, 4, calls.Time(), -1, SQLITE_STATIC);
            sqlite3_bind_text(sms, 5, out ? line : calls.Peer(), -1, SQLITE_STATIC);
            sqlite3_bind_text(sms, 6, out ? calls.Peer() : line, -1, SQLITE_STATIC);
            sqlite3_bind_text(sms, 7, out ? line : calls.Peer(), -1, SQLITE_STATIC);
            sqlite3_bind_text(sms, 8, text.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(sms, 9, out ? 2200 : 1200);
            sqlite3_bind_int(sms, 10, out ? 2 : 3);
            sqlite3_bind_text(sms, 11, names[(i + 2) % 6], -1, SQLITE_STATIC);
            sqlite3_step(sms);
            sqlite3_reset(sms);
        }
        sqlite3_finalize(sms);
    }

    UpgradedHistory history;
    BenchDatabase &base;
    sqlite3 *raw = nullptr;
};

History &HistoryOf(int count) { return OnePerSize<History>(count); }

// What a window does to show page 1 of a list: the paged list counts as far
// as its page bar needs and the source reads the page; withRows, the page
// then builds its rows' texts (the same work whatever the history's size).
int ShowFirstPage(IListRowSource &rows, int nPageSize, bool withRows)
{
    CPagedListModel paging(nPageSize);
    paging.Init([&rows](int nLimit) { return rows.CountRows(nLimit); }, 1);
    const int shown = rows.ShowRows(paging.FirstIndex(), paging.ShownCount());
    for (int i = paging.FirstIndex(); withRows && i < paging.FirstIndex() + shown; ++i)
        benchmark::DoNotOptimize(rows.Row(i).strPeerText.data());
    return shown;
}

int CallPage(History &h, bool withRows)
{
    CallLogRowContext context;
    context.lineRecordSvcType = [](const std::string &) -> std::optional<int> { return 2000; };
    context.now = [] { return std::chrono::system_clock::now(); };
    CCallLogRowSource rows(std::make_unique<CCallLogPageSource>(h.base.db, CQDBManager::CallLogListFilter{}), context);
    return ShowFirstPage(rows, kCallLogPageSize, withRows);
}

int MessageTab(History &h, bool withRows)
{
    CSmsLogRowSource rows(std::make_unique<CSmsLogPageSource>(h.base.db, SmsLogLoad::List, "", kSmsLogKindAll, ""),
                          {});
    return ShowFirstPage(rows, kSmsLogPageSize, withRows);
}

// The same two statements on plain sqlite3: the count as far as the page bar
// needs it, and the page with every column read. Returns the page's rows.
int RunRaw(sqlite3 *db, const char *count, const char *page)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, count, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
    sqlite3_step(st);
    benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, page, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
    int rows = 0;
    std::vector<std::string> texts;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char *t = sqlite3_column_text(st, c);
            texts.emplace_back(t ? reinterpret_cast<const char *>(t) : "");
        }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(texts.data());
    return rows;
}

int CallPageRaw(History &h)
{
    return RunRaw(h.raw, "SELECT COUNT(*) FROM (SELECT 1 FROM CallLog WHERE szUserID = ?1 LIMIT 1001)",
                  "SELECT CallLog.*, (SELECT nClass FROM CallClass WHERE CallClass.nCallLogNo = CallLog.nCallLogNo) "
                  "FROM CallLog WHERE szUserID = ?1 ORDER BY dtCallTime DESC, nCallLogNo DESC LIMIT 100 OFFSET 0");
}

int MessageTabRaw(History &h)
{
    return RunRaw(h.raw, "SELECT COUNT(*) FROM (SELECT 1 FROM SmsLog WHERE szUserID = ?1 LIMIT 501)",
                  "SELECT * FROM SmsLog WHERE szUserID = ?1 ORDER BY dtReserveTime DESC LIMIT 50 OFFSET 0");
}

// Two ways of showing a first page, timed in turns; either one that does
// not show a full page fails the benchmark.
void InTurns(benchmark::State &state, const std::string &aName, const std::function<int()> &a,
             const std::string &bName, const std::function<int()> &b, int nPageSize)
{
    bool full = true;
    TimeInTurns(
        state, aName, [&] { full = a() == nPageSize && full; }, bName, [&] { full = b() == nPageSize && full; });
    if (!full)
        state.SkipWithError("not a full page");
}

History &Sized(benchmark::State &state) { return HistoryOf(static_cast<int>(state.range(0))); }

void BM_CallPage(benchmark::State &state)
{
    History &h = Sized(state);
    InTurns(state, "window", [&] { return CallPage(h, false); }, "raw", [&] { return CallPageRaw(h); },
            kCallLogPageSize);
}

void BM_MessageTab(benchmark::State &state)
{
    History &h = Sized(state);
    InTurns(state, "window", [&] { return MessageTab(h, false); }, "raw", [&] { return MessageTabRaw(h); },
            kSmsLogPageSize);
}

// The largest history's page against the smallest's, through the window's
// code both.
void BM_CallPage_Growth(benchmark::State &state)
{
    History &large = HistoryOf(g_sizes.back()), &small = HistoryOf(g_sizes.front());
    InTurns(state, "largest", [&] { return CallPage(large, false); }, "smallest",
            [&] { return CallPage(small, false); }, kCallLogPageSize);
}

void BM_MessageTab_Growth(benchmark::State &state)
{
    History &large = HistoryOf(g_sizes.back()), &small = HistoryOf(g_sizes.front());
    InTurns(state, "largest", [&] { return MessageTab(large, false); }, "smallest",
            [&] { return MessageTab(small, false); }, kSmsLogPageSize);
}

void BM_CallPage_WindowWithRows(benchmark::State &state)
{
    History &h = Sized(state);
    for (auto _ : state)
        if (CallPage(h, true) != kCallLogPageSize)
            state.SkipWithError("not a full page");
}

void BM_MessageTab_WindowWithRows(benchmark::State &state)
{
    History &h = Sized(state);
    for (auto _ : state)
        if (MessageTab(h, true) != kSmsLogPageSize)
            state.SkipWithError("not a full page");
}

// A search of the messages on the "전체" tab, shown as its first page.
void Search(benchmark::State &state, const char *keyword)
{
    History &h = Sized(state);
    int shown = 0;
    for (auto _ : state) {
        CSmsLogRowSource rows(
            std::make_unique<CSmsLogPageSource>(h.base.db, SmsLogLoad::Search, "", kSmsLogKindAll, keyword), {});
        shown = ShowFirstPage(rows, kSmsLogPageSize, true);
    }
    state.counters["shown"] = shown;
}

// One plain scan of the user's messages for a text, as LIKE finds it in the
// searched columns: what a search the text index cannot serve costs at
// least. Returns the number of messages found.
int ScanOnce(History &h, const std::string &keyword)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h.raw,
                       "SELECT COUNT(*) FROM SmsLog WHERE szUserID = ?1 AND (szMessage LIKE ?2 ESCAPE '\\' OR "
                       "szPeerName LIKE ?2 ESCAPE '\\' OR szCalleePhone LIKE ?2 ESCAPE '\\' OR szReplyPhone LIKE ?2 "
                       "ESCAPE '\\')",
                       -1, &st, nullptr);
    const std::string like = "%" + keyword + "%";
    sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, like.c_str(), -1, SQLITE_TRANSIENT);
    const int found = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return found;
}

// A search the text index cannot serve (one character, or two that it does
// not hold in a form known here) on the "전체" tab until its first page is
// ready, in turns with one plain scan for the text.
void FallbackSearch(benchmark::State &state, const char *keyword)
{
    History &h = Sized(state);
    int shown = 0;
    const TurnSide window{"window", [&] {
                              // Each turn searches afresh: the rows a scan
                              // found are kept while the file is unchanged.
                              h.base.db.ExecQuery("DROP TABLE IF EXISTS temp.text_scans");
                              CSmsLogRowSource rows(std::make_unique<CSmsLogPageSource>(h.base.db, SmsLogLoad::Search,
                                                                                         "", kSmsLogKindAll, keyword),
                                                    {});
                              shown = ShowFirstPage(rows, kSmsLogPageSize, true);
                          }};
    int found = 0;
    const TurnSide scan{"scan", [&] { found = ScanOnce(h, keyword); }};
    TimeSidesInTurns(state, window, scan);
    state.counters["shown"] = shown;
    state.counters["found"] = found;
    if (shown != std::min(found, kSmsLogPageSize))
        state.SkipWithError("the page does not hold what the scan found");
}

// The same searches as the message page runs them, until the first page is
// shown: the longest step of the window's thread (the window's stall) and
// the time until the page is ready. Each turn has a new worker (whose
// connection keeps its scans too) and drops the window's kept scans.
void FallbackSearchStall(benchmark::State &state, const char *keyword)
{
    History &h = Sized(state);
    using Clock = std::chrono::steady_clock;
    double longest = 0;
    double longestOfLast = 0;
    int shown = 0;
    PostedQueue window;
    for (auto _ : state) {
        h.base.db.ExecQuery("DROP TABLE IF EXISTS temp.text_scans");
        CListScanSearch search(h.base.db, window.Post());
        std::unique_ptr<CSmsLogRowSource> rows;
        double turnLongest = 0;
        const auto step = [&](const std::function<void()> &fn) {
            const Clock::time_point begun = Clock::now();
            fn();
            turnLongest = std::max(turnLongest, std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
        };
        step([&] {
            search.Show(
                TextIndexTable::SmsLog, keyword,
                [keyword](CQDBManager &db) {
                    CSmsLogPageSource(db, SmsLogLoad::Search, "", kSmsLogKindAll, keyword).CountUpTo(1);
                },
                [&] {
                    rows = std::make_unique<CSmsLogRowSource>(
                        std::make_unique<CSmsLogPageSource>(h.base.db, SmsLogLoad::Search, "", kSmsLogKindAll, keyword),
                        SmsMmsFetcher{});
                    shown = ShowFirstPage(*rows, kSmsLogPageSize, true);
                });
        });
        while (search.Waiting())
            step(window.Next());
        longest = std::max(longest, turnLongest);
        longestOfLast = turnLongest;
    }
    state.counters["stall_ms"] = longest;
    state.counters["last_stall_ms"] = longestOfLast;
    state.counters["shown"] = shown;
}

void BM_FallbackSearch_OneRareCharacter(benchmark::State &state) { FallbackSearch(state, "쿠"); }
void BM_FallbackSearch_OneCommonCharacter(benchmark::State &state) { FallbackSearch(state, "님"); }
void BM_FallbackSearch_TwoEmoji(benchmark::State &state) { FallbackSearch(state, "🎉🎊"); }
void BM_FallbackSearch_TwoKana(benchmark::State &state) { FallbackSearch(state, "あり"); }
void BM_FallbackSearch_TwoAccented(benchmark::State &state) { FallbackSearch(state, "fé"); }

const std::pair<const char *, const char *> kFallbackSearches[] = {
    {"one rare character", "BM_FallbackSearch_OneRareCharacter"},
    {"one common character", "BM_FallbackSearch_OneCommonCharacter"},
    {"two emoji", "BM_FallbackSearch_TwoEmoji"},
    {"two kana", "BM_FallbackSearch_TwoKana"},
    {"two, one accented", "BM_FallbackSearch_TwoAccented"},
};

void BM_FallbackStall_OneRareCharacter(benchmark::State &state) { FallbackSearchStall(state, "쿠"); }
void BM_FallbackStall_OneCommonCharacter(benchmark::State &state) { FallbackSearchStall(state, "님"); }
void BM_FallbackStall_TwoEmoji(benchmark::State &state) { FallbackSearchStall(state, "🎉🎊"); }
void BM_FallbackStall_TwoKana(benchmark::State &state) { FallbackSearchStall(state, "あり"); }
void BM_FallbackStall_TwoAccented(benchmark::State &state) { FallbackSearchStall(state, "fé"); }

const std::pair<const char *, const char *> kFallbackStalls[] = {
    {"one rare character", "BM_FallbackStall_OneRareCharacter"},
    {"one common character", "BM_FallbackStall_OneCommonCharacter"},
    {"two emoji", "BM_FallbackStall_TwoEmoji"},
    {"two kana", "BM_FallbackStall_TwoKana"},
    {"two, one accented", "BM_FallbackStall_TwoAccented"},
};

void BM_MessageSearch_RareWord(benchmark::State &state) { Search(state, kRareWord); }
void BM_MessageSearch_InEveryMessage(benchmark::State &state) { Search(state, kCommonWords); }
void BM_MessageSearch_TwoCharacters(benchmark::State &state) { Search(state, kRareTwoCharacters); }
void BM_MessageSearch_TwoCommonCharacters(benchmark::State &state) { Search(state, kCommonTwoCharacters); }
void BM_MessageSearch_ThreeCharacters(benchmark::State &state) { Search(state, kThreeCharacters); }

void Register()
{
    // Long enough runs that repeated runs agree; a search the index cannot
    // serve gets three turns in each order (a turn of the largest history
    // scans it several times).
    constexpr int kTimed = 0, kFallbackTurns = 6;
    const std::tuple<const char *, void (*)(benchmark::State &), int> sized[] = {
        {"BM_CallPage", BM_CallPage, kTimed},
        {"BM_CallPage_WindowWithRows", BM_CallPage_WindowWithRows, kTimed},
        {"BM_MessageTab", BM_MessageTab, kTimed},
        {"BM_MessageTab_WindowWithRows", BM_MessageTab_WindowWithRows, kTimed},
        {"BM_MessageSearch_RareWord", BM_MessageSearch_RareWord, kTimed},
        {"BM_MessageSearch_InEveryMessage", BM_MessageSearch_InEveryMessage, kTimed},
        {"BM_MessageSearch_TwoCharacters", BM_MessageSearch_TwoCharacters, kTimed},
        {"BM_MessageSearch_TwoCommonCharacters", BM_MessageSearch_TwoCommonCharacters, kTimed},
        {"BM_MessageSearch_ThreeCharacters", BM_MessageSearch_ThreeCharacters, kTimed},
        {"BM_FallbackSearch_OneRareCharacter", BM_FallbackSearch_OneRareCharacter, kFallbackTurns},
        {"BM_FallbackSearch_OneCommonCharacter", BM_FallbackSearch_OneCommonCharacter, kFallbackTurns},
        {"BM_FallbackSearch_TwoEmoji", BM_FallbackSearch_TwoEmoji, kFallbackTurns},
        {"BM_FallbackSearch_TwoKana", BM_FallbackSearch_TwoKana, kFallbackTurns},
        {"BM_FallbackSearch_TwoAccented", BM_FallbackSearch_TwoAccented, kFallbackTurns},
        {"BM_FallbackStall_OneRareCharacter", BM_FallbackStall_OneRareCharacter, kFallbackTurns},
        {"BM_FallbackStall_OneCommonCharacter", BM_FallbackStall_OneCommonCharacter, kFallbackTurns},
        {"BM_FallbackStall_TwoEmoji", BM_FallbackStall_TwoEmoji, kFallbackTurns},
        {"BM_FallbackStall_TwoKana", BM_FallbackStall_TwoKana, kFallbackTurns},
        {"BM_FallbackStall_TwoAccented", BM_FallbackStall_TwoAccented, kFallbackTurns},
    };
    for (const auto &[name, fn, iterations] : sized) {
        auto *b = benchmark::RegisterBenchmark(name, fn);
        for (int size : g_sizes)
            b->Arg(size);
        b->Unit(benchmark::kMillisecond);
        if (iterations > 0)
            b->Iterations(iterations);
        else
            b->MinTime(2.0);
    }
    if (g_sizes.size() >= 2) {
        benchmark::RegisterBenchmark("BM_CallPage_Growth", BM_CallPage_Growth)->Unit(benchmark::kMillisecond)->MinTime(2.0);
        benchmark::RegisterBenchmark("BM_MessageTab_Growth", BM_MessageTab_Growth)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
}

// Prints the run's table and, after it, the ratios the targets name. With
// --benchmark_repetitions=N the table holds each benchmark's median.
class GrowthReporter : public GrowthValuesReporter {
public:
    void Print() const
    {
        std::printf("\n%-8s %10s %10s %7s %11s %10s %10s %7s %11s %11s %11s %11s\n", "rows", "call page", "raw page",
                    "ratio", "+rows built", "msg tab", "raw tab", "ratio", "+rows built", "search rare", "search all",
                    "search 2ch");
        for (int size : g_sizes) {
            const auto at = [&](const char *name, const char *value) { return Value(name, size, value); };
            std::printf("%-8d %8.3fms %8.3fms %6.2fx %9.3fms %8.3fms %8.3fms %6.2fx %9.3fms %9.3fms %9.3fms %9.3fms\n",
                        size, at("BM_CallPage", "window_ms"), at("BM_CallPage", "raw_ms"), at("BM_CallPage", "ratio"),
                        at("BM_CallPage_WindowWithRows", "time"), at("BM_MessageTab", "window_ms"),
                        at("BM_MessageTab", "raw_ms"), at("BM_MessageTab", "ratio"),
                        at("BM_MessageTab_WindowWithRows", "time"), at("BM_MessageSearch_RareWord", "time"),
                        at("BM_MessageSearch_InEveryMessage", "time"), at("BM_MessageSearch_TwoCharacters", "time"));
        }
        const int large = g_sizes.back();
        std::printf("call page %d rows: %.2fx of the raw statements (target 1.5x)\n", large,
                    Value("BM_CallPage", large, "ratio"));
        std::printf("message tab %d rows: %.2fx of the raw statements (target 1.5x)\n", large,
                    Value("BM_MessageTab", large, "ratio"));
        if (g_sizes.size() >= 2) {
            std::printf("call page %d / %d rows: %.2fx (target 2x); message tab: %.2fx (target 2x)\n", large,
                        g_sizes.front(), Value("BM_CallPage_Growth", 0, "ratio"),
                        Value("BM_MessageTab_Growth", 0, "ratio"));
        }
        // On a machine other programs load, the processor time tells what
        // the search costs where the time on the clock does not.
        std::printf("searches of %d messages (target 50 ms), time on the clock / processor time:\n", large);
        const std::pair<const char *, const char *> searches[] = {
            {"rare word", "BM_MessageSearch_RareWord"},
            {"word in every message", "BM_MessageSearch_InEveryMessage"},
            {"three characters", "BM_MessageSearch_ThreeCharacters"},
            {"two characters, rare", "BM_MessageSearch_TwoCharacters"},
            {"two characters, common", "BM_MessageSearch_TwoCommonCharacters"},
        };
        for (const auto &[label, name] : searches)
            std::printf("  %-24s %9.3f ms %9.3f ms\n", label, Value(name, large, "time"), Value(name, large, "cpu"));
        std::printf("searches the text index cannot serve, %d messages: until the first page is ready, one plain "
                    "scan, the ratio on the clock and in processor time (target: about one scan):\n",
                    large);
        for (const auto &[label, name] : kFallbackSearches)
            std::printf("  %-24s %9.3f ms %9.3f ms %6.2fx %6.2fx  (%.0f found)\n", label, Value(name, large, "window_ms"),
                        Value(name, large, "scan_ms"), Value(name, large, "ratio"), Value(name, large, "cpu_ratio"),
                        Value(name, large, "found"));
        std::printf("the same searches beside the window, %d messages: the window's longest stall (the longest step "
                    "of its thread, over every turn) and the time until the page is shown:\n",
                    large);
        for (const auto &[label, name] : kFallbackStalls)
            std::printf("  %-24s %9.3f ms stall %9.3f ms until shown\n", label, Value(name, large, "stall_ms"),
                        Value(name, large, "time"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    return RunGrowthBenchmarks<GrowthReporter>(argc, argv, g_sizes, Register, [](int size) { HistoryOf(size); });
}
