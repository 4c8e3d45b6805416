// Opening a conversation with 5,000 messages with one peer among 100,000
// stored: the window's rows read as the opener reads them and the page's
// first portion built (its rows as JSON, the rest queued), with the
// service's picture requests faked, against raw SQLite reading the same
// rows. Target: within 1.5x.
#include "bench_database.h"
#include "chat_feed.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Measures opening one long conversation in two ways over the same seeded database file.
// Database() builds and fills the file on first use, and both benchmarks call it ahead of their
// timed loops, so seeding stays out of the figures. One side goes through CQDBManager and
// CSmsChatFeed, the other through a hand-written query that copies its rows into plain structs.
// Each checks its row count against the seeding constants, and main sets the two times against
// each other as a ratio.
constexpr int kRows = 100000;
constexpr int kEvery = 20; // one message in twenty is with the peer
constexpr int kPeerRows = kRows / kEvery;
const char kUser[] = "bench";
const char kLine[] = "0212345678";
const char kPeer[] = "01099990000";

// Sent messages, one every 37 seconds, numbered from 5,000,000,000 so ids
// need all 64 bits; every twentieth to the peer, a few of them long.
void SeedMessages(const std::filesystem::path &database)
{
    sqlite3 *db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    // The INSERT names no columns, so its values must follow the table's column order. The fixed
    // kind 2 passes the raw query's nSmsKind != 6 filter.
    sqlite3_prepare_v2(db,
                       "INSERT INTO SmsLog VALUES(?, ?, 1, DATETIME('2026-01-01', ?), ?, ?, ?, ?, "
                       "'안녕하세요 문자 본문입니다\n둘째 줄', 1200, 2, 0, 0, '', 0, DATETIME('2026-01-01', ?))",
                       -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const std::string offset = "+" + std::to_string(i * 37) + " seconds";
        // The other numbers run from 01010000001 to 01010099999 and never equal kPeer, so exactly
        // 100,000 / 20 = 5,000 rows match.
        const std::string callee = i % kEvery == 0 ? kPeer : "010" + std::to_string(10000000 + i);
        sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, int64_t{5000000000} + i);
        sqlite3_bind_text(st, 3, offset.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, kLine, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, callee.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, kLine, -1, SQLITE_STATIC);
        // Each multiple of 100 is also a multiple of 20, so all 1,000 rows of type 2 fall to the
        // peer: one in five of its messages.
        sqlite3_bind_int(st, 7, i % 100 == 0 ? 2 : 1);
        sqlite3_bind_text(st, 8, offset.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

BenchDatabase &Database()
{
    // Static, not leaked: its folder (some 60 MB) is removed at the end.
    static BenchDatabase bench("hv_sms_chat_open_bench", kUser);
    // The comma expression seeds once, when this static is initialised. It must follow bench,
    // whose folder and tables the inserts need.
    static const bool seeded = (SeedMessages(bench.dir / "Halvick.dat"), true);
    (void)seeded;
    return bench;
}

void BM_OpenConversation_Window(benchmark::State &state)
{
    CQDBManager &db = Database().db;
    for (auto _ : state) {
        CSmsLogTbDataList list;
        db.SmsLog_GetList_ByPeerPhone("", kPeer, "", list);
        const int nRows = list.GetCount();
        // The service's answer for a long message: no pictures.
        CSmsChatFeed feed([](int64_t, std::vector<_MMS_DATA> &) {});
        const std::vector<ChatPageCall> calls = feed.FirstPage(list, 0);
        benchmark::DoNotOptimize(calls.front().text.data());
        // The first portion holds 10 messages, so 4,990 of the 5,000 must still be queued. A
        // mismatch reports an error instead of a time for the wrong work.
        if (nRows != kPeerRows || feed.Pager().OlderCount() != kPeerRows - 10)
            state.SkipWithError("the conversation is not what was stored");
    }
}

struct RawSms {
    int64_t no;
    int direct, type, result, kind;
    std::string time, caller, callee, reply, message, name;
};

void BM_OpenConversation_RawSqlite(benchmark::State &state)
{
    Database();
    sqlite3 *db = nullptr;
    // The file is opened read-only, so it has to exist already; the Database() call above sees to
    // that. NOMUTEX drops the connection's lock, which is fine while one thread uses it.
    sqlite3_open_v2((Database().dir / "Halvick.dat").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const char *columns = "nSmsLogNo, nSmsDirect, dtSmsTime, szCallerPhone, szCalleePhone, szReplyPhone, nSmsType, "
                          "szMessage, nSmsResult, nSmsKind, szPeerName, dtReserveTime";
    // The numbered parameters repeat in both halves of the union, so two binds fill all six
    // places.
    const std::string where = " WHERE szUserID = ?1 AND nSmsKind != 6 AND ((szCalleePhone = ?2) OR (szReplyPhone = ?2))";
    // ORDER BY sorts the whole union and needs dtReserveTime among the selected columns; the
    // column is not copied into RawSms.
    const std::string sql = std::string("SELECT ") + columns + " FROM SmsBlockedLog" + where + " UNION ALL SELECT " +
                            columns + " FROM SmsLog" + where + " ORDER BY dtReserveTime DESC";
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kPeer, -1, SQLITE_STATIC);
        std::vector<RawSms> rows;
        // SQLite's text pointer lasts only until the next step or finalize, hence the copy. NULL
        // becomes an empty string.
        const auto text = [st](int col) {
            const unsigned char *t = sqlite3_column_text(st, col);
            return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 6),
                            sqlite3_column_int(st, 8), sqlite3_column_int(st, 9), text(2), text(3), text(4), text(5),
                            text(7), text(10)});
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows.data());
        if (rows.size() != static_cast<size_t>(kPeerRows))
            state.SkipWithError("the raw read found other rows");
    }
    sqlite3_close(db);
}

BENCHMARK(BM_OpenConversation_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenConversation_RawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    RatioReporter reporter;
    // These strings are the names under which BENCHMARK registers the two functions, so renaming a
    // function means changing them here too.
    reporter.AddRatio("conversation opened (5,000 of 100,000)", "BM_OpenConversation_Window",
                      "BM_OpenConversation_RawSqlite", 1.5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
