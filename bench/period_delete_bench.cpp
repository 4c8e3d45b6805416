// Deleting one day of 1,200 calls by period, as the delete-by-period window
// does it, against the simulator in-process: the day's calls read from the
// local history, each asked for and deleted on the service (one request
// each, as designed), the local rows deleted in one transaction. Each run
// starts from a fresh day of calls (seeded and downloaded outside the
// timing). Target: at most 3 s, whatever else the history holds: the second
// case deletes the same day from a history that also holds 100,000 later
// calls, none with the day's numbers.
#include "CQDBManager.h"
#include "CTellaneService.h"
#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "HttpServer.h"
#include "Simulator.h"
#include "bench_folder.h"
#include "history_delete.h"
#include "period_delete.h"
#include "schema_upgrade.h"

#include "null_service_ui.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

constexpr int kCalls = 1200;

// What the delete asks of the service, as the main window's history host
// hands it on to the facade.
class FacadeDeleteService final : public IHistoryDeleteService {
public:
    explicit FacadeDeleteService(CTellaneService &svc) : m_svc(svc) {}
    int GetCall(int64_t llCallLogNo, CCallLogTbData &detail) override
    {
        return m_svc.CallLog().Tellane_GetCallForDelete(llCallLogNo, detail);
    }
    int DelCall(int64_t llCallLogNo) override
    {
        int nErr = 0;
        return m_svc.CallLog().Tellane_DelCall(llCallLogNo, &nErr);
    }
    int DelRecord(int64_t llCallLogNo) override
    {
        int nErr = 0;
        return m_svc.CallLog().Tellane_DelRecord(llCallLogNo, &nErr);
    }
    int DelSms(int64_t llSmsLogNo) override
    {
        int nErr = 0;
        return m_svc.CallLog().Tellane_DelSms(llSmsLogNo, &nErr);
    }
    int FindSms(int64_t llSmsLogNo, bool &bHeld) override
    {
        return m_svc.CallLog().Tellane_GetSmsForDelete(llSmsLogNo, bHeld);
    }
    std::map<std::string, int> RecordSvcTypes() override { return m_svc.GetUserPhoneMap_RecordSvcType(); }
    std::map<std::string, int> RecordPermissions() override { return m_svc.GetUserPhoneMap_RecordPermission(); }

private:
    CTellaneService &m_svc;
};

struct PeriodDeleteUnderTest {
    PeriodDeleteUnderTest()
        : folder("hv_period_delete_bench_", true),
          server(hvsim::SimulatorOptions{(folder.dir / "hvsim.db").string(), true, "bench"}, false),
          port(server.Start(0)), sim("127.0.0.1", port, events), log(folder.Path(), "HalvickLog")
    {
        std::string error;
        db.OpenDB(folder.Path(), "Halvick.dat", error);
        PrepareDatabaseAtStart(db);
        db.SetUserID(hvsim::kDemoUser);
        CTellaneService::Environment env;
        env.strProgramFolder = folder.Path();
        svc = std::make_unique<CTellaneService>(sim, ui, db, log, env);
        sim.Login(1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword);
        svc->Reload_GetUserPhoneList();
    }
    ~PeriodDeleteUnderTest()
    {
        svc.reset();
        sim.Stop();
        server.Stop();
    }
    // count calls after the seeded day (one a minute from 2026-01-01), written
    // straight into the local history; their peer is none of the day's.
    void StoreLaterCalls(int count)
    {
        sqlite3 *raw = nullptr;
        sqlite3_open(folder.File().c_str(), &raw);
        sqlite3_busy_timeout(raw, 10000);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT OR IGNORE INTO CallLog(szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, "
                           "szCalleePhone, nCallResult, nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo, "
                           "szCallIdForRecord, nRecordFlag, nRecordUsed, bIsRecordFile, nAiRecord, nAiMemo) "
                           "VALUES(?1, ?2, 2, DATETIME('2026-01-01', ?3), '0709999999', '0212345678', 200, 3, 0, 0, "
                           "'', 0, '', 0, 0, 0, 0, 0)",
                           -1, &st, nullptr);
        for (int i = 0; i < count; ++i) {
            const std::string offset = "+" + std::to_string(i) + " minutes";
            sqlite3_bind_text(st, 1, hvsim::kDemoUser, -1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 2, 7000000000LL + i);
            sqlite3_bind_text(st, 3, offset.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    // A day of calls on the service, downloaded into the local history.
    void SeedDay()
    {
        Json::Value seed(Json::objectValue);
        seed["user"] = hvsim::kDemoUser;
        seed["calls"] = kCalls;
        seed["messages"] = 0;
        server.Sim().Admin("seed-history", seed);
        svc->CallLog().Download_CallLogAll(1);
    }

    BenchFolder folder;
    hvsim::HvSimServer server;
    int port;
    CTellaneEventDispatcher events;
    CTellaneSim sim;
    CQDBManager db;
    CDailyLog log;
    NullServiceUi ui{hvsim::kDemoUser};
    std::unique_ptr<CTellaneService> svc;
};

// state.range(0): the later calls the local history holds besides the day.
void BM_PeriodDelete1200Calls(benchmark::State &state)
{
    std::signal(SIGPIPE, SIG_IGN);
    PeriodDeleteUnderTest s;
    FacadeDeleteService service(*s.svc);
    for (auto _ : state) {
        state.PauseTiming();
        s.SeedDay();
        s.StoreLaterCalls(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        // The seeded calls lie on one or two days of 2024: the period holds
        // them all, recorded ones too.
        PeriodDeleteFilter filter{"2024-01-01", "2024-12-31", 0, "", "", false};
        CCallLogTbDataList list;
        QueryPeriodCalls(s.db, filter, list);
        std::vector<const CCallLogTbData *> calls;
        for (const auto &call : list.m_listData)
            calls.push_back(call.get());
        CHistoryDeleter deleter(service, s.db, s.log);
        const HistoryDeleteResult result = deleter.DeleteCalls(calls, "CDateDeleteDlg::OnBnClickedbtndelete()", {});
        if (static_cast<int>(calls.size()) != kCalls || result.nDeleted != kCalls)
            state.SkipWithError(("deleted " + std::to_string(result.nDeleted) + " of " +
                                 std::to_string(calls.size()))
                                    .c_str());
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

BENCHMARK(BM_PeriodDelete1200Calls)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
