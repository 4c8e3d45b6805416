// How the history pages grow with the history a user keeps: the call
// history's first page, the message history's "전체" tab and a text search
// of the messages, with 10,000, 100,000 and 1,000,000 calls and messages
// stored, each read through the windows' own page sources and paged list
// (the count as far as the page bar needs it, the page, its rows), against
// the same statements run on plain sqlite3. The ratio compares the count
// and the page as the page source and the paged list read them; the rows'
// texts, built the same way whatever the history's size, are timed apart.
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
    explicit History(int count) : base("hv_history_growth_" + std::to_string(count), kUser, false)
    {
        const auto start = std::chrono::steady_clock::now();
        // The layout of the current version, without its indexes: a PC whose
        // history an earlier version wrote.
        Fix_Halvick_Table(base.db);
        Create_MessageSideTables(base.db);
        base.db.CloseDB();
        Seed(count);
        const auto seeded = std::chrono::steady_clock::now();
        std::string error;
        base.db.OpenDB(base.dir.string() + "/", "Halvick.dat", error);
        PrepareDatabaseAtStart(base.db);
        base.db.SetUserID(kUser);
        const auto upgraded = std::chrono::steady_clock::now();
        using ms = std::chrono::milliseconds;
        std::fprintf(stderr, "%d calls and messages: written in %lld ms, upgraded (indexes built) in %lld ms\n", count,
                     static_cast<long long>(std::chrono::duration_cast<ms>(seeded - start).count()),
                     static_cast<long long>(std::chrono::duration_cast<ms>(upgraded - seeded).count()));
        sqlite3_open((base.dir / "Halvick.dat").c_str(), &raw);
    }
    ~History() { sqlite3_close(raw); }

    void Seed(int count)
    {
        sqlite3 *db = nullptr;
        sqlite3_open((base.dir / "Halvick.dat").c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *call = nullptr;
        sqlite3_stmt *sms = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO CallLog(szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, "
                           "szCalleePhone, nCallResult, nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo, "
                           "szCallIdForRecord, nRecordFlag, nRecordUsed, bIsRecordFile, nAiRecord, nAiMemo) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 0, ?9, 0, '', 0, 0, 0, 0, 0)",
                           -1, &call, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO SmsLog(szUserID, nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, "
                           "szCalleePhone, szReplyPhone, nSmsType, szMessage, nSmsResult, nSmsKind, nAgType, nArNo, "
                           "szPeerName, nReserveGroupNo, dtReserveTime) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8, ?9, ?10, 0, 0, ?11, 0, ?4)",
                           -1, &sms, nullptr);
        std::mt19937 random(20260101);
        const std::time_t first = 1767225600 - static_cast<std::time_t>(count) * 37; // ends at 2026-01-01
        char time[32], peer[16];
        static const char *const names[] = {"홍길동", "김영희", "", "", "박철수", ""};
        for (int i = 0; i < count; ++i) {
            const std::time_t t = first + static_cast<std::time_t>(i) * 37;
            std::tm tm{};
            gmtime_r(&t, &tm);
            std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &tm);
            std::snprintf(peer, sizeof peer, "010%08d", static_cast<int>(random() % 100000000));
            const bool out = i % 3 == 0;
            sqlite3_bind_text(call, 1, kUser, -1, SQLITE_STATIC);
            sqlite3_bind_int64(call, 2, 5000000000LL + i);
            sqlite3_bind_int(call, 3, out ? 1 : 2);
            sqlite3_bind_text(call, 4, time, -1, SQLITE_STATIC);
            sqlite3_bind_text(call, 5, out ? "0212345678" : peer, -1, SQLITE_STATIC);
            sqlite3_bind_text(call, 6, out ? peer : "0212345678", -1, SQLITE_STATIC);
            sqlite3_bind_int(call, 7, i % 5 == 4 ? 202 : 200);
            sqlite3_bind_int(call, 8, out ? 2 : (i % 5 == 4 ? 4 : 3));
            sqlite3_bind_text(call, 9, names[i % 6], -1, SQLITE_STATIC);
            sqlite3_step(call);
            sqlite3_reset(call);

            const std::string text = MessageText(random, i);
            sqlite3_bind_text(sms, 1, kUser, -1, SQLITE_STATIC);
            sqlite3_bind_int64(sms, 2, 5000000000LL + i);
            sqlite3_bind_int(sms, 3, out ? 1 : 2);
            sqlite3_bind_text(sms, 4, time, -1, SQLITE_STATIC);
            sqlite3_bind_text(sms, 5, out ? "0212345678" : peer, -1, SQLITE_STATIC);
            sqlite3_bind_text(sms, 6, out ? peer : "0212345678", -1, SQLITE_STATIC);
            sqlite3_bind_text(sms, 7, out ? "0212345678" : peer, -1, SQLITE_STATIC);
            sqlite3_bind_text(sms, 8, text.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(sms, 9, out ? 2200 : 1200);
            sqlite3_bind_int(sms, 10, out ? 2 : 3);
            sqlite3_bind_text(sms, 11, names[(i + 2) % 6], -1, SQLITE_STATIC);
            sqlite3_step(sms);
            sqlite3_reset(sms);
        }
        sqlite3_finalize(call);
        sqlite3_finalize(sms);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    BenchDatabase base;
    sqlite3 *raw = nullptr;
};

History &HistoryOf(int count)
{
    static std::map<int, std::unique_ptr<History>> histories;
    auto &slot = histories[count];
    if (!slot)
        slot = std::make_unique<History>(count);
    return *slot;
}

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

void CallPage(benchmark::State &state, bool withRows)
{
    History &h = HistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CallLogRowContext context;
        context.lineRecordSvcType = [](const std::string &) -> std::optional<int> { return 2000; };
        context.now = [] { return std::chrono::system_clock::now(); };
        CCallLogRowSource rows(std::make_unique<CCallLogPageSource>(h.base.db, CQDBManager::CallLogListFilter{}),
                               context);
        if (ShowFirstPage(rows, kCallLogPageSize, withRows) != kCallLogPageSize)
            state.SkipWithError("not a full page");
    }
}

void BM_CallPage_Window(benchmark::State &state) { CallPage(state, false); }
void BM_CallPage_WindowWithRows(benchmark::State &state) { CallPage(state, true); }

// The same two statements on plain sqlite3: the count as far as the page bar
// needs it, and the page with every column read.
void RunRaw(sqlite3 *db, const char *count, const char *page, int pageSize, benchmark::State &state)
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
    if (rows != pageSize)
        state.SkipWithError("not a full page");
}

void BM_CallPage_Raw(benchmark::State &state)
{
    History &h = HistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RunRaw(h.raw, "SELECT COUNT(*) FROM (SELECT 1 FROM CallLog WHERE szUserID = ?1 LIMIT 1001)",
               "SELECT CallLog.*, (SELECT nClass FROM CallClass WHERE CallClass.nCallLogNo = CallLog.nCallLogNo) "
               "FROM CallLog WHERE szUserID = ?1 ORDER BY dtCallTime DESC, nCallLogNo DESC LIMIT 100 OFFSET 0",
               kCallLogPageSize, state);
}

void MessageTab(benchmark::State &state, bool withRows)
{
    History &h = HistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CSmsLogRowSource rows(
            std::make_unique<CSmsLogPageSource>(h.base.db, SmsLogLoad::List, "", kSmsLogKindAll, ""), {});
        if (ShowFirstPage(rows, kSmsLogPageSize, withRows) != kSmsLogPageSize)
            state.SkipWithError("not a full page");
    }
}

void BM_MessageTab_Window(benchmark::State &state) { MessageTab(state, false); }
void BM_MessageTab_WindowWithRows(benchmark::State &state) { MessageTab(state, true); }

void BM_MessageTab_Raw(benchmark::State &state)
{
    History &h = HistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RunRaw(h.raw, "SELECT COUNT(*) FROM (SELECT 1 FROM SmsLog WHERE szUserID = ?1 LIMIT 501)",
               "SELECT * FROM SmsLog WHERE szUserID = ?1 ORDER BY dtReserveTime DESC LIMIT 50 OFFSET 0",
               kSmsLogPageSize, state);
}

// A search of the messages on the "전체" tab, shown as its first page.
void Search(benchmark::State &state, const char *keyword)
{
    History &h = HistoryOf(static_cast<int>(state.range(0)));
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
void BM_MessageSearch_TwoCharacters(benchmark::State &state) { Search(state, "쿠폰"); }

void Register()
{
    const std::pair<const char *, void (*)(benchmark::State &)> benchmarks[] = {
        {"BM_CallPage_Window", BM_CallPage_Window},
        {"BM_CallPage_WindowWithRows", BM_CallPage_WindowWithRows},
        {"BM_CallPage_Raw", BM_CallPage_Raw},
        {"BM_MessageTab_Window", BM_MessageTab_Window},
        {"BM_MessageTab_WindowWithRows", BM_MessageTab_WindowWithRows},
        {"BM_MessageTab_Raw", BM_MessageTab_Raw},
        {"BM_MessageSearch_RareWord", BM_MessageSearch_RareWord},
        {"BM_MessageSearch_InEveryMessage", BM_MessageSearch_InEveryMessage},
        {"BM_MessageSearch_TwoCharacters", BM_MessageSearch_TwoCharacters},
    };
    for (const auto &[name, fn] : benchmarks) {
        auto *b = benchmark::RegisterBenchmark(name, fn);
        for (int size : g_sizes)
            b->Arg(size);
        // Long enough runs that repeated runs agree.
        b->Unit(benchmark::kMillisecond)->MinTime(2.0);
    }
}

// Prints the run's table and, after it, the ratios the targets name. With
// --benchmark_repetitions=N the table holds each benchmark's median.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median)
                m_ms[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Print() const
    {
        std::printf("\n%-10s %12s %12s %7s %12s %12s %12s %7s %12s %12s %12s %12s\n", "rows", "call page",
                    "raw page", "ratio", "+rows built", "msg tab", "raw tab", "ratio", "+rows built", "search rare",
                    "search all", "search 2ch");
        for (int size : g_sizes) {
            const auto at = [&](const char *name) {
                const auto it = m_ms.find(std::string(name) + "/" + std::to_string(size));
                return it == m_ms.end() ? 0.0 : it->second;
            };
            const double page = at("BM_CallPage_Window"), raw = at("BM_CallPage_Raw");
            const double tab = at("BM_MessageTab_Window"), rawTab = at("BM_MessageTab_Raw");
            std::printf("%-10d %10.3fms %10.3fms %6.2fx %10.3fms %10.3fms %10.3fms %6.2fx %10.3fms %10.3fms "
                        "%10.3fms %10.3fms\n",
                        size, page, raw, raw > 0 ? page / raw : 0.0, at("BM_CallPage_WindowWithRows"), tab, rawTab,
                        rawTab > 0 ? tab / rawTab : 0.0, at("BM_MessageTab_WindowWithRows"),
                        at("BM_MessageSearch_RareWord"), at("BM_MessageSearch_InEveryMessage"),
                        at("BM_MessageSearch_TwoCharacters"));
        }
        if (g_sizes.size() >= 2) {
            const auto at = [&](const char *name, int size) {
                const auto it = m_ms.find(std::string(name) + "/" + std::to_string(size));
                return it == m_ms.end() ? 0.0 : it->second;
            };
            const int small = g_sizes.front(), large = g_sizes.back();
            const double smallPage = at("BM_CallPage_Window", small), largePage = at("BM_CallPage_Window", large);
            const double smallTab = at("BM_MessageTab_Window", small), largeTab = at("BM_MessageTab_Window", large);
            std::printf("call page %d / %d rows: %.2fx (target 2x); message tab: %.2fx\n", large, small,
                        smallPage > 0 ? largePage / smallPage : 0.0, smallTab > 0 ? largeTab / smallTab : 0.0);
        }
    }

private:
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--sizes=", 8) == 0) {
            g_sizes.clear();
            for (const char *p = argv[i] + 8; *p;) {
                g_sizes.push_back(std::atoi(p));
                while (*p && *p != ',')
                    ++p;
                if (*p == ',')
                    ++p;
            }
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    benchmark::Initialize(&argc, argv);
    Register();
    // The histories are written before any timing.
    for (int size : g_sizes)
        HistoryOf(size);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print();
    benchmark::Shutdown();
    return 0;
}
