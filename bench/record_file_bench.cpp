// Fetching and decoding a 1 MB recording through the control's stand-in
// (CTellaneSim: its HTTP exchange, JSON reply and value checks), against
// reading the same reply from the simulator with plain libcurl and decoding
// it with the same Base64 decoder. Target: within 1.3x. The ratio is printed
// at the end.
#include "TellaneWire.h"
#include "base64_text.h"
#include "sim_recording_server.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <json/json.h>

#include <csignal>
#include <memory>

namespace {

constexpr int64_t kAudioBytes = 1 << 20;
constexpr const char *kCallNo = "7001";

using SimUnderTest = SimRecordingServer;

SimUnderTest &Sim()
{
    static SimUnderTest sim("hv_record_bench", kCallNo, 1, kAudioBytes);
    return sim;
}

void BM_RecordFile_StandIn(benchmark::State &state)
{
    SimUnderTest &s = Sim();
    for (auto _ : state) {
        const auto audio = Base64Decode(s.sim.GetRecordFile(kCallNo, 0));
        if (!audio || audio->size() < kAudioBytes)
            state.SkipWithError("no recording");
        benchmark::DoNotOptimize(audio);
    }
    state.SetBytesProcessed(state.iterations() * kAudioBytes);
}
BENCHMARK(BM_RecordFile_StandIn)->Unit(benchmark::kMillisecond);

void BM_RecordFile_PlainCurl(benchmark::State &state)
{
    SimUnderTest &s = Sim();
    for (auto _ : state) {
        const auto audio = s.PlainRecordFile(kCallNo, 0);
        if (!audio || audio->size() < kAudioBytes)
            state.SkipWithError("no recording");
        benchmark::DoNotOptimize(audio);
    }
    state.SetBytesProcessed(state.iterations() * kAudioBytes);
}
BENCHMARK(BM_RecordFile_PlainCurl)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    InitializeForRatios(argc, argv);
    RatioReporter reporter;
    reporter.AddRatio("1 MB recording, fetch and decode", "BM_RecordFile_StandIn", "BM_RecordFile_PlainCurl", 1.3,
                      "plain libcurl");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    curl_global_cleanup();
    return 0;
}
