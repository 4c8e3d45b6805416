// A whole kind replaced by what the service sent, behind the rows the
// replacement keeps, as the login does it: the shared memos' download
// (Download_CallMemoAll_Public: CallMemo_DelAll(2), then each memo stored
// and named on its call, in one transaction) over 200,000 private memos,
// and the call history's (ReplaceCallLog: CallLog_DelAll keeping the
// recorded calls, then each call stored) over 30,000 recorded calls.
//
// Each side stores the same rows back, so every run starts from the same
// state; the rows stored again get new row numbers behind the kept ones, as
// the service's rows do at a login. The floor runs the same replacement on
// the same connection with the deletion as one SQL statement; for the
// shared memos, its rows go in by SQLite directly too, 128 rows a prepared
// statement (the text index takes each statement's rows as one piece), the
// cheapest the engine allows. Printed: the program's replacement time, its
// floor and their ratio, and the deletion's alone beside its floor. A
// replacement faster than its floor shows a floor that is none:
// floor_broken = 1, and the benchmark ends with status 1.
// Blocks that each looked for their rows anew took 7.8, 14.1 and 3.1 times
// the one statement's deletion (5,000 and 20,000 memos, 30,000 calls); each
// block deleting the rows found once takes 0.85, 0.88 and 1.01 times it.
#include "bench_database.h"
#include "paired_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kUser[] = "bench";
constexpr int kPrivateMemos = 200000;
constexpr int kRecordedCalls = 30000;
constexpr int64_t kFirstSharedMemo = 10000000;
constexpr int64_t kFirstPlainCall = 9000000000LL;

BenchDatabase &Database()
{
    static BenchDatabase bench("hv_whole_kind_delete_bench", kUser);
    return bench;
}

void Exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
        sqlite3_free(error);
    }
}

// Written through the program's own connection (its text index triggers
// fire), not through the layer: filling is not what is measured.
void InsertMemos(sqlite3 *db, int64_t first, int count, int nMemoType)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO CallMemo(szUserID, nCallMemoNo, nMemoType, szCallTitle, szPeerPhone, szMemoTitle, "
                       "szMemoGroup, szProgStatus, szMemo, nCallLogNo, dtInsTime, dtModTime) VALUES(?, ?, ?, '', "
                       "'01012345678', '상담 메모', '', '', ?, 0, '2026-01-01 09:00:00', '2026-01-01 09:00:00')",
                       -1, &st, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::string memo = "고객 문의 내용과 처리 결과를 적은 메모 " + std::to_string(first + i);
        sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, first + i);
        sqlite3_bind_int(st, 3, nMemoType);
        sqlite3_bind_text(st, 4, memo.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

CCallMemoTbData SharedMemo(int64_t no)
{
    CCallMemoTbData m;
    m.m_llCallMemoNo = no;
    m.m_nMemoType = 2;
    m.m_strPeerPhone = "01012345678";
    m.m_strMemoTitle = "공유 메모";
    m.m_strMemo = "고객 문의 내용과 처리 결과를 적은 메모 " + std::to_string(no);
    m.m_strInsTime = m.m_strModTime = "2026-01-01 09:00:00";
    return m;
}

CCallLogTbData PlainCall(int64_t no)
{
    CCallLogTbData c;
    c.m_llCallLogNo = no;
    c.m_nCallDirect = 2;
    c.m_nCallKind = 3;
    c.m_nCallResult = 200;
    c.m_strCallTime = "2026-01-01 09:00:00";
    c.m_strCallerPhone = "01012345678";
    c.m_strCalleePhone = "0212345678";
    c.m_strPeerName = "홍길동";
    return c;
}

// 200,000 private memos, then shared ones: the first time only.
void StoreKeptRows()
{
    static const bool stored = [] {
        sqlite3 *db = Database().db.Connection().handle();
        Exec(db, "BEGIN");
        InsertMemos(db, 1, kPrivateMemos, 1);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO CallLog(szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, "
                           "szCalleePhone, nCallResult, nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo, "
                           "nRecordUsed, nRecordFlag, szCallIdForRecord, bIsRecordFile, nAiRecord, nAiMemo) "
                           "VALUES(?, ?, 2, '2026-01-01 08:00:00', '01012345678', '0212345678', 200, 3, 0, 0, "
                           "'홍길동', 0, 1, 1, ?, 1, 0, 0)",
                           -1, &st, nullptr);
        for (int i = 1; i <= kRecordedCalls; ++i) {
            const std::string callId = "rec-" + std::to_string(i);
            sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 2, i);
            sqlite3_bind_text(st, 3, callId.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        Exec(db, "COMMIT");
        return true;
    }();
    (void)stored;
}

struct Phases {
    std::vector<double> deleteMs;
};

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct Summary {
    double layerMs, floorMs, ratio, layerDeleteMs, floorDeleteMs;
    // Whether the floor stores its rows itself (else through the layer: a
    // floor of the deletion alone).
    bool bWholeFloor;
};
std::map<std::string, Summary> &Summaries()
{
    static std::map<std::string, Summary> summaries;
    return summaries;
}

// Runs the replacement through both sides in turns; deleteAll is the
// layer's, floorSql the one statement; floorStore, when given, stores the
// floor's rows (else the layer's store does).
void ReplaceInTurns(benchmark::State &state, const std::string &name, const std::function<int()> &deleteAll,
                    const std::string &floorSql, const std::function<bool()> &store,
                    const std::function<bool()> &floorStore = {})
{
    CQDBManager &db = Database().db;
    Phases layer, floor;
    bool ok = true;
    const auto replace = [&](Phases &phases, const std::function<bool()> &remove,
                             const std::function<bool()> &storeRows) {
        CDbTransaction tx(db, "bench");
        const auto start = std::chrono::steady_clock::now();
        ok = remove() && ok;
        phases.deleteMs.push_back(Ms(start));
        ok = storeRows() && ok;
        ok = tx.Commit() && ok;
    };
    const std::function<bool()> &floorRows = floorStore ? floorStore : store;
    TimeSidesInTurns(state, {"layer", [&] { replace(layer, [&] { return deleteAll() == DBRET_OK; }, store); }},
                     {"floor", [&] { replace(floor, [&] { return db.ExecQuery(floorSql, {kUser}); }, floorRows); }});
    if (!ok)
        state.SkipWithError("a replacement failed");
    const double layerDelete = MedianOf(layer.deleteMs), floorDelete = MedianOf(floor.deleteMs);
    state.counters["layer_delete_ms"] = layerDelete;
    state.counters["floor_delete_ms"] = floorDelete;
    state.counters["floor_broken"] = floorStore && state.counters["ratio"] < 1 ? 1 : 0;
    Summaries()[name] = {state.counters["layer_ms"], state.counters["floor_ms"], state.counters["ratio"], layerDelete,
                         floorDelete, static_cast<bool>(floorStore)};
}

// The memos stored by SQLite directly, many rows a prepared statement, with
// the values the layer's store binds.
bool StoreMemosDirectly(sqlite3 *db, const std::vector<CCallMemoTbData> &memos)
{
    constexpr size_t kRowsAStatement = 128;
    const std::string row = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Null for no rows.
    const auto prepare = [&](size_t nRows) {
        std::string sql = "INSERT INTO CallMemo(szUserID, nCallMemoNo, nMemoType, szCallTitle, szPeerPhone, "
                          "szMemoTitle, szMemoGroup, szProgStatus, szMemo, nCallLogNo, dtInsTime, dtModTime) VALUES";
        for (size_t i = 0; i < nRows; ++i)
            sql += (i == 0 ? "" : ", ") + row;
        sqlite3_stmt *st = nullptr;
        if (nRows > 0)
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        return std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>(st, &sqlite3_finalize);
    };
    const auto whole = prepare(kRowsAStatement);
    bool ok = whole != nullptr;
    for (size_t first = 0; ok && first < memos.size(); first += kRowsAStatement) {
        const size_t n = std::min(kRowsAStatement, memos.size() - first);
        const auto rest = prepare(n < kRowsAStatement ? n : 0);
        sqlite3_stmt *st = n < kRowsAStatement ? rest.get() : whole.get();
        int mark = 1;
        const auto text = [&](const std::string &value) {
            sqlite3_bind_text(st, mark++, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        };
        for (size_t i = first; i < first + n; ++i) {
            const CCallMemoTbData &m = memos[i];
            text(kUser);
            sqlite3_bind_int64(st, mark++, m.m_llCallMemoNo);
            sqlite3_bind_int(st, mark++, m.m_nMemoType);
            text(m.m_strCallTitle);
            text(m.m_strPeerPhone);
            text(m.m_strMemoTitle);
            text(m.m_strMemoGroup);
            text(m.m_strProgStatus);
            text(m.m_strMemo);
            sqlite3_bind_int64(st, mark++, m.m_llCallLogNo);
            text(m.m_strInsTime);
            text(m.m_strModTime);
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    return ok;
}

// state.range(0): the shared memos the service sends, as many as stored.
void BM_SharedMemoDownload(benchmark::State &state)
{
    StoreKeptRows();
    CQDBManager &db = Database().db;
    const int shared = static_cast<int>(state.range(0));
    {
        sqlite3 *raw = db.Connection().handle();
        Exec(raw, "BEGIN");
        Exec(raw, "DELETE FROM CallMemo WHERE nMemoType = 2");
        InsertMemos(raw, kFirstSharedMemo, shared, 2);
        Exec(raw, "COMMIT");
    }
    std::vector<CCallMemoTbData> memos;
    for (int i = 0; i < shared; ++i)
        memos.push_back(SharedMemo(kFirstSharedMemo + i));
    // As Download_CallMemoAll_Public stores each memo.
    const auto store = [&] {
        bool ok = true;
        for (const CCallMemoTbData &memo : memos) {
            ok = db.CallMemo_Add(memo) == DBRET_OK && ok;
            db.CallLog_Mod_CallMemoNo(memo.m_llCallLogNo, memo.m_llCallMemoNo);
        }
        return ok;
    };
    ReplaceInTurns(state, std::to_string(shared) + " shared memos behind 200,000 private",
                   [&] { return db.CallMemo_DelAll(2); },
                   "DELETE FROM CallMemo WHERE szUserID = ? AND nMemoType = 2", store,
                   [&] { return StoreMemosDirectly(db.Connection().handle(), memos); });
}

void BM_CallDownloadKeepingRecorded(benchmark::State &state)
{
    StoreKeptRows();
    CQDBManager &db = Database().db;
    const int calls = static_cast<int>(state.range(0));
    std::vector<CCallLogTbData> list;
    for (int i = 0; i < calls; ++i)
        list.push_back(PlainCall(kFirstPlainCall + i));
    const auto store = [&] {
        bool ok = true;
        for (const CCallLogTbData &call : list)
            ok = db.CallLog_Add(call) == DBRET_OK && ok;
        return ok;
    };
    // What the one-time warm-up run stores is what every later run finds.
    ReplaceInTurns(state, std::to_string(calls) + " calls behind 30,000 recorded",
                   [&] { return db.CallLog_DelAll(1, true); },
                   "DELETE FROM CallLog WHERE szUserID = ? AND (bIsRecordFile != 1 AND LENGTH(szCallIdForRecord) < 1)",
                   store);
}

BENCHMARK(BM_SharedMemoDownload)->Arg(5000)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedMemoDownload)->Arg(20000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallDownloadKeepingRecorded)->Arg(30000)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-42s %32s %30s\n", "replacement (in one transaction)", "program / floor, ratio",
                "its deletion: program/floor");
    bool bBroken = false;
    for (const auto &[name, s] : Summaries()) {
        std::printf("%-42s %8.0f / %5.0f ms %5.2fx%-10s %8.0f / %5.0f ms %5.2fx\n", name.c_str(), s.layerMs, s.floorMs,
                    s.ratio, s.bWholeFloor ? "" : " (delete)", s.layerDeleteMs, s.floorDeleteMs,
                    s.floorDeleteMs > 0 ? s.layerDeleteMs / s.floorDeleteMs : 0.0);
        if (s.bWholeFloor && s.ratio < 1) {
            std::fprintf(stderr, "broken floor: %s, the program %.2f times its floor\n", name.c_str(), s.ratio);
            bBroken = true;
        }
    }
    benchmark::Shutdown();
    return bBroken ? 1 : 0;
}
