// The look-ups behind one caller popup (address book, last call, memos of
// the party before the call, the party's memo count) with 100,000 calls in
// the local history, against the same queries as raw prepared sqlite3
// statements. Target: within 1.5x. The ratio is printed at the end.
#include "bench_database.h"
#include "cid_peer_lookup.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

// Compares the popup's look-ups through CidPeerLookup and the database manager with four
// hand-written queries on the same file. One shared History is filled before the first benchmark,
// and both sides only read it, so neither their order nor their number of iterations changes the
// data. Each raw statement is prepared once and then bound, run to its end and reset in every
// iteration.
constexpr int kCalls = 100000;
const char kUser[] = "bench";
const char kPeer[] = "01055551000"; // 20 calls of the history have a memo
// Later than every memo of kPeer: its calls are those with i a multiple of 5,000, which fall in
// months 1, 5 and 9. All 20 memos therefore pass the time limit.
const char kCallTime[] = "2026-12-12 12:00:00";

// The base class has opened the database by the time this constructor's body runs, so the body can
// fill it at once.
struct History : BenchDatabase {
    History() : BenchDatabase("hv_cid_bench", kUser)
    {
        CDbTransaction tx(db, "bench");
        for (int i = 0; i < kCalls; ++i) {
            // Gives 5,000 peers from 01055551000 to 01055555999, with 20 calls each.
            const std::string peer = "0105555" + std::to_string(1000 + i % 5000);
            char time[32];
            // Days stop at 28, so that each date exists in every month. For i = 5000 the result is
            // month 9, day 17, 08:20.
            std::snprintf(time, sizeof time, "2026-%02d-%02d %02d:%02d:00", 1 + i % 12, 1 + i % 28, i % 24, i % 60);
            db.ExecQuery("INSERT INTO CallLog (szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, "
                         "szCalleePhone, nCallResult, nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo) "
                         "VALUES (?, ?, ?, DATETIME(?), ?, ?, 200, 3, 0, 0, ?, 0)",
                         {kUser, static_cast<int64_t>(i + 1), 2 - i % 2, std::string(time),
                          i % 2 ? peer : std::string("0212345678"), i % 2 ? std::string("0212345678") : peer,
                          std::string("이름") + std::to_string(i % 5000)});
            // Every fiftieth call gets a memo with the call's own number, 2,000 in all. They fall
            // on just 100 of the peers, 20 memos each.
            if (i % 50 == 0)
                db.ExecQuery("INSERT INTO CallMemo (szUserID, nCallMemoNo, nMemoType, szCallTitle, szPeerPhone, "
                             "szMemoTitle, szMemoGroup, szProgStatus, szMemo, nCallLogNo, dtInsTime, dtModTime) "
                             "VALUES (?, ?, 1, '', ?, '', '', '', '메모', ?, DATETIME(?), DATETIME(?))",
                             {kUser, static_cast<int64_t>(i + 1), peer, static_cast<int64_t>(i + 1),
                              std::string(time), std::string(time)});
        }
        // These numbers start with 0107777 and so match no peer of the history. The address query
        // for kPeer looks through the book and returns no row.
        for (int i = 0; i < 1000; ++i)
            db.ExecQuery("INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone) "
                         "VALUES (?, 2, 0, ?, ?, ?)",
                         {kUser, static_cast<int64_t>(i + 1), std::string("주소") + std::to_string(i),
                          "0107777" + std::to_string(1000 + i)});
        if (!tx.Commit())
            std::fputs("could not fill the history\n", stderr);
    }
};

// The static is built on the first call and kept until the program ends, so both benchmarks read
// the same filled database.
History &TheHistory()
{
    static History history;
    return history;
}

void BM_PopupLookups_DataLayer(benchmark::State &state)
{
    History &h = TheHistory();
    CidPeerLookup lookup(h.db);
    for (auto _ : state) {
        // The name look-up stands against the address and call queries of the raw side, and the
        // two calls after it against the memo query and the count.
        const CidPeerName name = lookup.FindName(kPeer, true, "", "", 0);
        const CidMemoInfo memo = lookup.FindMemoBefore(kPeer, kCallTime);
        int count = 0;
        h.db.CallMemo_GetCount_ByPeerPhone(0, kPeer, count);
        // Using a part of every result keeps the compiler from dropping the look-ups as unused.
        benchmark::DoNotOptimize(name.strDisplay.size() + memo.nCount + count);
    }
}

// Runs a prepared statement to its end, reading every column as text.
int Drain(sqlite3_stmt *st)
{
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Asking for the text makes SQLite decode the column and convert numbers, so the raw side
        // also pays for reading its values and not just for finding the rows.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    // Ends the statement's read and makes it ready for new values; binding to a statement still in
    // progress fails.
    sqlite3_reset(st);
    return rows;
}

void BM_PopupLookups_RawSqlite(benchmark::State &state)
{
    History &h = TheHistory();
    sqlite3 *raw = nullptr;
    // A second, read-only connection to the file that the History still holds open. It sees the
    // rows because they were committed before.
    sqlite3_open_v2((h.dir / "Halvick.dat").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *address = nullptr, *call = nullptr, *memo = nullptr, *count = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT * FROM Address WHERE szUserID = ? AND (szMobilePhone = ? OR szOfficePhone = ? OR "
                       "szHomePhone = ? OR szFaxPhone = ?) ORDER BY nAgType ASC, nArNo DESC",
                       -1, &address, nullptr);
    sqlite3_prepare_v2(raw,
                       "SELECT * FROM CallLog WHERE szUserID = ? AND ((nCallDirect = 1 AND szCalleePhone LIKE ? "
                       "ESCAPE '\\') OR (nCallDirect = 2 AND szCallerPhone LIKE ? ESCAPE '\\')) "
                       "ORDER BY dtCallTime DESC LIMIT 1",
                       -1, &call, nullptr);
    // The left joins keep a memo that has no class, progress or extra data, with NULL in those
    // columns. The tests against 0 stop memos without a call from being joined to rows that also
    // carry number 0.
    sqlite3_prepare_v2(raw,
                       "SELECT m.*, c.nClass, p.nProgress, d.szEditor, d.szAge FROM CallMemo m "
                       "LEFT JOIN CallClass c ON c.nCallLogNo = m.nCallLogNo AND m.nCallLogNo <> 0 "
                       "LEFT JOIN CallMemoProgress p ON p.nCallLogNo = m.nCallLogNo AND m.nCallLogNo <> 0 "
                       "LEFT JOIN CallMemoData d ON d.nCallLogNo = m.nCallLogNo AND m.nCallLogNo <> 0 "
                       "WHERE m.szUserID = ? AND m.szPeerPhone = ? AND m.dtInsTime < ? "
                       "ORDER BY m.dtInsTime DESC, m.nCallLogNo DESC",
                       -1, &memo, nullptr);
    sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM CallMemo WHERE szUserID = ? AND szPeerPhone = ?", -1, &count,
                       nullptr);
    // The leading % also accepts numbers with something in front of the peer's digits. The string
    // is bound with SQLITE_STATIC and so has to live until the loop is over.
    const std::string like = std::string("%") + kPeer;
    for (auto _ : state) {
        sqlite3_bind_text(address, 1, kUser, -1, SQLITE_STATIC);
        // Parameters 2 to 5 are the mobile, office, home and fax columns, all compared with the
        // same number.
        for (int i = 2; i <= 5; ++i)
            sqlite3_bind_text(address, i, kPeer, -1, SQLITE_STATIC);
        int rows = Drain(address);
        sqlite3_bind_text(call, 1, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_text(call, 2, like.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(call, 3, like.c_str(), -1, SQLITE_STATIC);
        rows += Drain(call);
        sqlite3_bind_text(memo, 1, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_text(memo, 2, kPeer, -1, SQLITE_STATIC);
        sqlite3_bind_text(memo, 3, kCallTime, -1, SQLITE_STATIC);
        rows += Drain(memo);
        sqlite3_bind_text(count, 1, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_text(count, 2, kPeer, -1, SQLITE_STATIC);
        rows += Drain(count);
        benchmark::DoNotOptimize(rows);
    }
    // sqlite3_close refuses to close a connection that still has open statements, so all four are
    // finalized first.
    for (sqlite3_stmt *st : {address, call, memo, count})
        sqlite3_finalize(st);
    sqlite3_close(raw);
}

} // namespace

BENCHMARK(BM_PopupLookups_DataLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopupLookups_RawSqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    // Fills the history now, so that the 100,000 inserts are not part of the first benchmark's
    // run.
    TheHistory();
    RatioReporter reporter;
    reporter.AddRatio("popup look-ups, 100,000 calls", "BM_PopupLookups_DataLayer", "BM_PopupLookups_RawSqlite", 1.5);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
