// Sending one short message to 1,000 recipients through the facade's sending
// road (quota check with the lines' reload, batches of 32, logging), against
// the same control calls made directly with the stand-in's client: the
// recipient list cleared per batch, each number set, each batch sent. Both
// against the simulator in-process, the two in turns. Target: within 1.3x of
// the raw calls.
#include "CQDBManager.h"
#include "CTellaneService.h"
#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "HttpServer.h"
#include "Sending.h"
#include "Simulator.h"
#include "bench_folder.h"
#include "schema_upgrade.h"
#include "sim_state_file.h"

#include "null_service_ui.h"
#include "paired_timing.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRecipients = 1000;
constexpr int kBatch = 32;
constexpr const char kCaller[] = "07045671001";
constexpr const char kReply[] = "0212345678";
constexpr const char kText[] = "안녕하세요. 정기 점검 안내입니다.";

std::vector<std::string> Recipients()
{
    std::vector<std::string> out;
    for (int i = 0; i < kRecipients; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0107%07d", i);
        out.emplace_back(buf);
    }
    return out;
}

struct SendingUnderTest {
    SendingUnderTest()
        : folder("hv_sms_bench_", true), simState("hv_sms_bench_sim"),
          server(hvsim::SimulatorOptions{simState.path, true, "bench"}, false),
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
        // Results come far later than the run, so only the sends are measured.
        Json::Value delivery(Json::objectValue);
        delivery["user"] = hvsim::kDemoUser;
        delivery["delayMs"] = 3600000;
        server.Sim().Admin("set-delivery", delivery);
    }
    ~SendingUnderTest()
    {
        svc.reset();
        sim.Stop();
        server.Stop();
    }
    void RefillQuota()
    {
        Json::Value quota(Json::objectValue);
        quota["user"] = hvsim::kDemoUser;
        quota["line"] = kReply;
        quota["limit"] = 1000000000;
        quota["sent"] = 0;
        server.Sim().Admin("set-sms-quota", quota);
    }

    BenchFolder folder;
    SimStateFile simState;
    hvsim::HvSimServer server;
    int port;
    CTellaneEventDispatcher events;
    CTellaneSim sim;
    CQDBManager db;
    CDailyLog log;
    NullServiceUi ui{hvsim::kDemoUser};
    std::unique_ptr<CTellaneService> svc;
    const std::vector<std::string> numbers = Recipients();
};

SendingUnderTest &Under()
{
    static SendingUnderTest s;
    return s;
}

// Both sides talk to the same simulator, in turns, so that both meet the
// same load on its threads; the quota is refilled untimed before each run.
void BM_Send1000_FacadeAndRaw(benchmark::State &state)
{
    SendingUnderTest &s = Under();
    bool ok = true;
    const auto refill = [&s] { s.RefillQuota(); };
    TimeSidesInTurns(state,
                     {"facade",
                      [&] {
                          int sent = 0;
                          ok = s.svc->SmsSend().SmsSend(kCaller, kText, s.numbers, kReply, sent) == 0 &&
                               sent == kRecipients && ok;
                      },
                      refill},
                     {"raw",
                      [&] {
                          for (int i = 0; i < kRecipients; ++i) {
                              if (i % kBatch == 0)
                                  ok = s.sim.RemoveAllRecvPhone() == 200 && ok;
                              ok = s.sim.SetRecvPhone(s.numbers[static_cast<std::size_t>(i)]) == 200 && ok;
                              if ((i + 1) % kBatch == 0 || i + 1 == kRecipients)
                                  ok = s.sim.SendSMS(kCaller, kReply, kText) == 200 && ok;
                          }
                      },
                      refill});
    if (!ok)
        state.SkipWithError("send failed");
    state.SetItemsProcessed(state.iterations() * kRecipients);
}

// Two turns in both orders differ by a sixth to a third on a loaded machine;
// 80 turns keep five runs well within a fifth of each other in about a
// minute and a half.
BENCHMARK(BM_Send1000_FacadeAndRaw)->Unit(benchmark::kMillisecond)->Iterations(80);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("send to 1,000 recipients", "BM_Send1000_FacadeAndRaw", "raw control calls", 1.3);
    benchmark::Shutdown();
    return 0;
}
