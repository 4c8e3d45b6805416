// The history work against raw prepared sqlite3 statements on the same rows:
// a full download of 30,000 calls as the simulator answers them, applied by
// the facade (delete the kind, add each call, one transaction: the applying
// step alone, the fetched records ready), and a batch of
// 1,000 call-memo synchronisation events, each taking turns with its raw
// statements. Target: within 1.5x of raw SQLite.
#include "CQDBManager.h"
#include "CTellaneFake.h"
#include "CTellaneService.h"
#include "CallHistory.h"
#include "bench_folder.h"
#include "delivered_files.h"
#include "schema_upgrade.h"

#include "null_service_ui.h"
#include "paired_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>



namespace {

// Two benchmarks each set up a pair of databases with the same schema, one worked by the facade in
// Facade and one by a plain sqlite3 handle, and pass both sides to TimeSidesInTurns as lambdas.
// The second lambda of a side puts its database or input back to the starting state before a run.
// The raw functions repeat the facade's work with statements prepared once per batch, so changes
// to the rows on one side belong on the other too. Once the benchmarks have run, main asks the
// reporter for the ratios by benchmark name.
constexpr int kCalls = 30000;
constexpr int kMemoEvents = 1000;
// Simulator, facade and raw statements all store their rows under this user. The DELETE in
// RawFullDownload spells the value out, so the two must change together, or old rows would pile up
// there.
const char kUser[] = "bench";

// The simulator's answer to GetCallList(1, 0, 30000) for a seeded history:
// its own store makes the page.
std::vector<HVDObject> SimulatorCallPage()
{
    CppSQLite3DB sim;
    sim.open(":memory:");
    hvsim::CallHistoryStore store(sim);
    store.CreateTables();
    // One transaction around all the inserts spares a commit for each of the 30,000 calls.
    sim.execDML("BEGIN");
    for (int i = 0; i < kCalls; ++i) {
        hvsim::CallRow r;
        r.time = "2026-01-01 09:00:00";
        // Kinds cycle through 2, 3, 4 and 5, which gives 7,500 calls of each. Kinds 2 and 5 are
        // the outgoing ones, so half the calls have the peer as callee and half as caller.
        r.kind = 2 + i % 4;
        const bool outgoing = r.kind == 2 || r.kind == 5;
        // There are 5,000 peers with six calls each. As 5,000 is a multiple of 4, a peer keeps one
        // kind: i = 1 and i = 5001 both give 01020000001 with kind 3.
        const std::string peer = "010" + std::to_string(20000000 + i % 5000);
        r.caller = outgoing ? "0212345678" : peer;
        r.callee = outgoing ? peer : "0212345678";
        store.AddCall(kUser, r);
    }
    sim.execDML("COMMIT");
    std::vector<HVDObject> objects;
    for (const Json::Value &v : store.CallPage(kUser, 1, 0, kCalls))
        objects.push_back(*HVDObject::FromJson(v, nullptr));
    return objects;
}

// Holds everything the service needs for one bench folder. The service is given references to the
// other members and is declared last, so it is destroyed before them; keep it last when adding
// members.
struct Facade {
    explicit Facade(const BenchFolder &folder) : log(folder.Path(), "HalvickLog")
    {
        // The order matters: the file is opened, then its schema is brought up to date, then the
        // user is set, and only then is the service built on the database. This is why svc is made
        // in the body and not in the initialiser list.
        std::string error;
        db.OpenDB(folder.Path(), "Halvick.dat", error);
        PrepareDatabaseAtStart(db);
        db.SetUserID(kUser);
        CTellaneService::Environment env;
        env.strProgramFolder = folder.Path();
        svc = std::make_unique<CTellaneService>(fake, ui, db, log, env);
    }
    CQDBManager db;
    CDailyLog log;
    CTellaneFake fake;
    NullServiceUi ui{kUser};
    std::unique_ptr<CTellaneService> svc;
};

// Eight values are bound and the other ten columns are constants. The bind calls go by position,
// so a new placeholder in the middle shifts every index after it.
const char kRawInsertCall[] =
    "INSERT INTO CallLog(szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, szCalleePhone, nCallResult, "
    "nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo, nRecordUsed, nRecordFlag, szCallIdForRecord, bIsRecordFile, "
    "nAiRecord, nAiMemo) VALUES(?, ?, ?, DATETIME(?), ?, ?, ?, ?, 0, 0, '', 0, 0, 0, '', 0, 0, 0)";

// Deletes the user's calls and inserts the page again in one transaction. Each run therefore
// starts by removing what the last one left, and needs no untimed clearing of its own.
void RawFullDownload(sqlite3 *db, const std::vector<HVDObject> &page)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM CallLog WHERE szUserID = 'bench'", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, kRawInsertCall, -1, &st, nullptr);
    for (const HVDObject &o : page) {
        const int kind = o.GetShort("Kind");
        // SQLITE_STATIC makes SQLite keep the pointer without copying, which is fine for a
        // constant that lives as long as the program. The texts from the record use
        // SQLITE_TRANSIENT, so their pointers need not outlive the bind call.
        sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, o.GetInt64("DBID"));
        // Derives the direction from the kind by the rule SimulatorCallPage uses: kinds 2 and 5
        // give 1, so a call of kind 3 is stored with 2.
        sqlite3_bind_int(st, 3, kind == 2 || kind == 5 ? 1 : 2);
        sqlite3_bind_text(st, 4, o.GetText("Date").c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, o.GetText("Caller").c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, o.GetText("Callee").c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 7, o.GetLong("Result"));
        sqlite3_bind_int(st, 8, kind);
        sqlite3_step(st);
        // A statement that has been stepped must be reset before it can be bound again for the
        // next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The two sides take turns on databases of their own; the facade's copy of
// the fetched records is made untimed before each of its runs.
void BM_FullCallDownload_FacadeAndRaw(benchmark::State &state)
{
    BenchFolder facadeFolder("hv_calllog_bench_facade_", true), rawFolder("hv_calllog_bench_raw_", true);
    Facade f(facadeFolder);
    const std::vector<HVDObject> page = SimulatorCallPage();
    // The fake answers the list request with the same page that the raw side inserts, so both
    // sides store the same calls.
    f.fake.SetDefault(tellane_method::GetCallList, TellaneValue::List(page));
    CCallLogTbDataList fetched;
    int detail = 0;
    // Fetches through the service once, outside the timing, so that the records have gone through
    // its own conversion before they are applied.
    f.svc->CallLog().Tellane_GetCallList(1, 0, kCalls, fetched, &detail);
    {
        // Building a facade on the raw folder leaves an upgraded database file behind. The block
        // ends its life before the raw handle opens that file.
        Facade setup(rawFolder);
    }
    sqlite3 *raw = nullptr;
    sqlite3_open(rawFolder.File().c_str(), &raw);
    CCallLogTbDataList list;
    TimeSidesInTurns(state,
                     {"facade", [&] { f.svc->CallLog().ReplaceCallLog(1, list); },
                      [&] {
                          // Starts from an empty list each time. Adding to the old one would hand
                          // ReplaceCallLog 60,000 records on the second turn.
                          list = CCallLogTbDataList();
                          for (const auto &rec : fetched.m_listData)
                              list.AddTail_Copy(rec.get());
                      }},
                     {"raw", [&] { RawFullDownload(raw, page); }});
    sqlite3_close(raw);
    // Counts the calls of one side: 16 iterations make 480,000 items.
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// Stores the calls that the memos will be linked to. Both databases get them, since the raw batch
// updates existing CallLog rows and would change nothing without them.
void StoreMemoCalls(CQDBManager &db)
{
    CDbTransaction tx(db, "bench");
    // Numbers run from 1, the same range as in the events and the raw batch. The untimed clearing
    // writes 0 into nCallMemoNo, so a memo numbered 0 would look like no link at all.
    for (int i = 1; i <= kMemoEvents; ++i) {
        CCallLogTbData c;
        c.m_llCallLogNo = i;
        c.m_nCallDirect = 2;
        c.m_strCallTime = "2026-01-01 09:00:00";
        c.m_strCallerPhone = "010" + std::to_string(30000000 + i);
        c.m_strCalleePhone = "0212345678";
        c.m_nCallKind = 3;
        db.CallLog_Add(c);
    }
    (void)tx.Commit();
}

// For each event, inserts the memo and then writes its number into the call it belongs to. Both
// statements are prepared once and all 2,000 executions share one transaction.
void RawMemoBatch(sqlite3 *db)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_stmt *link = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO CallMemo(szUserID, nCallMemoNo, nMemoType, szCallTitle, szPeerPhone, "
                       "szMemoTitle, szMemoGroup, szProgStatus, szMemo, nCallLogNo, dtInsTime, dtModTime) "
                       "VALUES(?, ?, 2, ?, ?, '제목', '그룹', '진행', '내용', ?, DATETIME(?), DATETIME(?))",
                       -1, &ins, nullptr);
    sqlite3_prepare_v2(db, "UPDATE CallLog SET nCallMemoNo = ? WHERE szUserID = ? AND nCallLogNo = ?", -1, &link,
                       nullptr);
    for (int i = 1; i <= kMemoEvents; ++i) {
        const std::string peer = "010" + std::to_string(30000000 + i);
        sqlite3_bind_text(ins, 1, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_int64(ins, 2, i);
        // The peer's number serves as both call title and peer phone, as in the events. For i = 1
        // it is 01030000001.
        sqlite3_bind_text(ins, 3, peer.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, peer.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 5, i);
        sqlite3_bind_text(ins, 6, "2026-01-01 10:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 7, "2026-01-01 10:00:00", -1, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        // Memo i belongs to call i, so the same number is bound as the new value and as the key of
        // the row to change.
        sqlite3_bind_int64(link, 1, i);
        sqlite3_bind_text(link, 2, kUser, -1, SQLITE_STATIC);
        sqlite3_bind_int64(link, 3, i);
        sqlite3_step(link);
        sqlite3_reset(link);
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(link);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The events arrive untimed (before the batch's timer, as in the program);
// the batch is what is measured, in turns with the raw statements.
void BM_MemoSyncBatch_FacadeAndRaw(benchmark::State &state)
{
    BenchFolder facadeFolder("hv_calllog_bench_facade_", true), rawFolder("hv_calllog_bench_raw_", true);
    Facade f(facadeFolder);
    // The calls are stored once for each database. The turns only add and remove memos and links,
    // so these rows stay for the whole run.
    StoreMemoCalls(f.db);
    CCallMemoSync &sync = f.svc->CallLog().MemoSync();
    {
        Facade setup(rawFolder);
        StoreMemoCalls(setup.db);
    }
    sqlite3 *raw = nullptr;
    sqlite3_open(rawFolder.File().c_str(), &raw);
    TimeSidesInTurns(state,
                     {"facade", [&] { sync.CallMemo_SyncData_BatchProcess(); },
                      [&] {
                          // Takes away the memos and links of the last run. Otherwise later
                          // batches would meet memos that are already stored, which is different
                          // work from adding new ones.
                          f.db.ExecQuery("DELETE FROM CallMemo");
                          f.db.ExecQuery("UPDATE CallLog SET nCallMemoNo = 0");
                          for (int i = 1; i <= kMemoEvents; ++i)
                              sync.OnEvent_Tellane_SyncCallMemo(
                                  0, 2, std::to_string(i), std::to_string(i), "010" + std::to_string(30000000 + i),
                                  "0212345678", "제목", "그룹", "진행", "내용", "2026-01-01 10:00:00",
                                  "2026-01-01 10:00:00");
                      }},
                     {"raw", [&] { RawMemoBatch(raw); },
                      [&] {
                          // sqlite3_exec runs both statements of the string one after the other,
                          // which clears the raw side just as the facade side is cleared.
                          sqlite3_exec(raw, "DELETE FROM CallMemo; UPDATE CallLog SET nCallMemoNo = 0", nullptr,
                                       nullptr, nullptr);
                      }});
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * kMemoEvents);
}

// A turn is busy on the processor (its clock and processor times agree
// within a tenth) and takes 2 to 4 s a side with the machine's load; 16
// turns keep the run near two minutes, and five runs agree within a fifth.
BENCHMARK(BM_FullCallDownload_FacadeAndRaw)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(BM_MemoSyncBatch_FacadeAndRaw)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

// Initialize takes the benchmark flags out of the arguments first. PrintRatio finds a result by
// the function's name, so renaming a benchmark means changing the string here as well.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("full download of 30,000 calls", "BM_FullCallDownload_FacadeAndRaw", "raw SQLite", 1.5);
    reporter.PrintRatio("memo-sync batch of 1,000 events", "BM_MemoSyncBatch_FacadeAndRaw", "raw SQLite", 1.5);
    benchmark::Shutdown();
    return 0;
}
