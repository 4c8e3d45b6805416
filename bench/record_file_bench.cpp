// Fetching and decoding a 1 MB recording through the control's stand-in
// (CTellaneSim: its HTTP exchange, JSON reply and value checks), against
// reading the same reply from the simulator with plain libcurl and decoding
// it with the same Base64 decoder. Target: within 1.3x. The ratio is printed
// at the end.
#include "CTellaneEventDispatcher.h"
#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "HttpServer.h"
#include "TellaneWire.h"
#include "base64_text.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <json/json.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kAudioBytes = 1 << 20;
constexpr const char *kCallNo = "7001";

struct SimUnderTest {
    SimUnderTest()
        : dir(fs::temp_directory_path() / ("hv_record_bench_" + std::to_string(::getpid()))),
          server((fs::create_directories(dir), hvsim::SimulatorOptions{(dir / "hvsim.db").string(), true, "bench"}),
                 false),
          port(server.Start(0)), sim("127.0.0.1", port, events)
    {
        sim.Login(1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword);
        Json::Value body(Json::objectValue);
        body["user"] = hvsim::kDemoUser;
        body["callNo"] = kCallNo;
        body["caller"] = "01011112222";
        body["callee"] = "0212345678";
        body["callTime"] = "2026-12-01 10:00:00";
        body["audioBytes"] = Json::Int64(kAudioBytes);
        Post(std::string(tellane_wire::kAdminPrefix) + "add-recording", Json::FastWriter().write(body), false);
    }
    ~SimUnderTest()
    {
        sim.Stop();
        server.Stop();
        fs::remove_all(dir);
    }

    // The reply body of a POST, read with plain libcurl.
    std::string Post(const std::string &path, const std::string &body, bool asClient)
    {
        std::string reply;
        reply.reserve(2 << 20);
        CURL *curl = curl_easy_init();
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
        curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/json");
        if (asClient)
            headers =
                curl_slist_append(headers, (std::string(tellane_wire::kClientHeader) + ": " + sim.ClientId()).c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(
            curl, CURLOPT_WRITEFUNCTION, +[](char *data, size_t size, size_t n, void *out) {
                static_cast<std::string *>(out)->append(data, size * n);
                return size * n;
            });
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
        curl_easy_perform(curl);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return reply;
    }

    fs::path dir;
    hvsim::HvSimServer server;
    int port;
    CTellaneEventDispatcher events;
    CTellaneSim sim;
};

SimUnderTest &Sim()
{
    static SimUnderTest sim;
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
    const std::string request = std::string("{\"method\":\"GetRecordFile\",\"args\":[\"") + kCallNo + "\",0]}";
    for (auto _ : state) {
        const std::string reply = s.Post(tellane_wire::kCallPath, request, true);
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::string error;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        reader->parse(reply.data(), reply.data() + reply.size(), &value, &error);
        const auto audio = Base64Decode(value["result"].asString());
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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    reporter.AddRatio("1 MB recording, fetch and decode", "BM_RecordFile_StandIn", "BM_RecordFile_PlainCurl", 1.3,
                      "plain libcurl");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    curl_global_cleanup();
    return 0;
}
