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
// 50 ms.
//
// The histories are written as the program stores them (one transaction,
// prepared statements) into a delivered file that the program's own start
// then upgrades: its lookup and text indexes are built from the stored rows,
// as on a user's PC, and nothing else is done to the file. Choose the sizes
// with --sizes=10000,100000 (all three by default); the whole run takes a
// few minutes, most of them writing the largest history.
#include "bench_database.h"
#include "varied_history.h"
#include "growth_report.h"
#include "paired_timing.h"
#include "call_log_page_source.h"
#include "call_log_rows.h"
#include "paged_list_model.h"
#include "schema_upgrade.h"
#include "sms_log_list_rows.h"
#include "sms_log_query.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const char kUser[] = "bench";
// In about one message in a thousand, as a coupon name would be.
const char kRareWord[] = "특별할인쿠폰";
// In every message.
const char kCommonWords[] = "고객님";
// Two characters: the end of the rare word (never followed by another
// character), and one of the usual words (in about one message in six).
const char kRareTwoCharacters[] = "쿠폰";
const char kCommonTwoCharacters[] = "회의";
// Three characters: a name, in about one message in thirty.
const char kThreeCharacters[] = "김철수";

std::vector<int> g_sizes = {10000, 100000, 1000000};

// Message texts of a small business: a greeting to the customer, then a few
// of its usual words, a name or an amount now and then.
std::string MessageText(std::mt19937 &random, int i)
{
    static const char *const words[] = {
        "주문",   "배송",   "확인",   "감사합니다", "예약",   "변경",   "문의",   "결제",     "완료",   "내일",
        "오늘",   "방문",   "상담",   "일정",       "회의",   "자료",   "전달",   "부탁드립니다", "입금", "환불",
        "교환",   "출고",   "도착",   "안내",       "지연",   "취소",   "접수",   "처리",     "견적",   "계약",
        "서류",   "제출",   "연락",   "바랍니다",   "OK",     "meeting", "order", "invoice", "택배",   "수령",
    };
    static const char *const names[] = {"김철수", "이영희", "박민수", "최지우", "정하늘", "강동원", "조은비", "윤서연"};
    std::string text = std::string(kCommonWords) + " ";
    const int n = 3 + static_cast<int>(random() % 9);
    for (int w = 0; w < n; ++w) {
        text += words[random() % (sizeof words / sizeof *words)];
        text += ' ';
    }
    if (random() % 4 == 0)
        text += std::string(names[random() % 8]) + "님 ";
    if (random() % 5 == 0)
        text += std::to_string(10000 + random() % 990000) + "원";
    if (i % 1000 == 7)
        text += std::string(" ") + kRareWord;
    return text;
}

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

void BM_MessageSearch_RareWord(benchmark::State &state) { Search(state, kRareWord); }
void BM_MessageSearch_InEveryMessage(benchmark::State &state) { Search(state, kCommonWords); }
void BM_MessageSearch_TwoCharacters(benchmark::State &state) { Search(state, kRareTwoCharacters); }
void BM_MessageSearch_TwoCommonCharacters(benchmark::State &state) { Search(state, kCommonTwoCharacters); }
void BM_MessageSearch_ThreeCharacters(benchmark::State &state) { Search(state, kThreeCharacters); }

void Register()
{
    const std::pair<const char *, void (*)(benchmark::State &)> sized[] = {
        {"BM_CallPage", BM_CallPage},
        {"BM_CallPage_WindowWithRows", BM_CallPage_WindowWithRows},
        {"BM_MessageTab", BM_MessageTab},
        {"BM_MessageTab_WindowWithRows", BM_MessageTab_WindowWithRows},
        {"BM_MessageSearch_RareWord", BM_MessageSearch_RareWord},
        {"BM_MessageSearch_InEveryMessage", BM_MessageSearch_InEveryMessage},
        {"BM_MessageSearch_TwoCharacters", BM_MessageSearch_TwoCharacters},
        {"BM_MessageSearch_TwoCommonCharacters", BM_MessageSearch_TwoCommonCharacters},
        {"BM_MessageSearch_ThreeCharacters", BM_MessageSearch_ThreeCharacters},
    };
    for (const auto &[name, fn] : sized) {
        auto *b = benchmark::RegisterBenchmark(name, fn);
        for (int size : g_sizes)
            b->Arg(size);
        // Long enough runs that repeated runs agree.
        b->Unit(benchmark::kMillisecond)->MinTime(2.0);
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
    }
};

} // namespace

int main(int argc, char **argv)
{
    return RunGrowthBenchmarks<GrowthReporter>(argc, argv, g_sizes, Register, [](int size) { HistoryOf(size); });
}
