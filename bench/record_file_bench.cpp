// Fetching and decoding a 1 MB recording through the control's stand-in
// (CTellaneSim: its HTTP exchange, JSON reply and value checks), against
// reading the same reply from the simulator with plain libcurl and decoding
// it with the same Base64 decoder, the two in turns. Target: within 1.3x. The
// ratio is printed at the end.
#include "TellaneWire.h"
#include "base64_text.h"
#include "sim_recording_server.h"

#include "paired_timing.h"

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

// Both sides read from the same simulator, in turns, so that both meet the
// same load on its threads.
void BM_RecordFile_StandInAndCurl(benchmark::State &state)
{
    SimUnderTest &s = Sim();
    bool whole = true;
    const auto check = [&whole](const std::optional<std::vector<uint8_t>> &audio) {
        whole = audio && audio->size() >= kAudioBytes && whole;
        benchmark::DoNotOptimize(audio);
    };
    TimeSidesInTurns(state, {"standin", [&] { check(Base64Decode(s.sim.GetRecordFile(kCallNo, 0))); }},
                     {"curl", [&] { check(s.PlainRecordFile(kCallNo, 0)); }});
    if (!whole)
        state.SkipWithError("no recording");
    state.SetBytesProcessed(state.iterations() * kAudioBytes);
}
BENCHMARK(BM_RecordFile_StandInAndCurl)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("1 MB recording, fetch and decode", "BM_RecordFile_StandInAndCurl", "plain libcurl", 1.3);
    curl_global_cleanup();
    return 0;
}
