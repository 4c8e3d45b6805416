// Saving 20 recordings of 1 MB from the simulator through the download
// window's worker (the control's stand-in, decoding, the checked new-file
// writer, the pace between items set to 0), against fetching the same
// replies with plain libcurl, decoding them and writing and syncing the
// files in one thread, the two in turns. Target: within 1.3x. The ratio is
// printed at the end.
#include "base64_text.h"
#include "record_download_worker.h"
#include "sim_recording_server.h"

#include "paired_timing.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kAudioBytes = 1 << 20;
constexpr int kRecordings = 20;
constexpr const char *kCallNo = "7001";

SimRecordingServer &Sim()
{
    static SimRecordingServer sim("hv_download_bench", kCallNo, kRecordings, kAudioBytes);
    return sim;
}

fs::path FreshFolder(const char *name)
{
    const fs::path folder = Sim().dir / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The bytes written and synced to the disk before the file counts as saved,
// as the worker's writer does: the two sides then wait for the same disk.
bool WriteDurably(const fs::path &path, const std::vector<uint8_t> &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const bool synced = done == bytes.size() && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Waits for the batch's end; counts the rows that were saved.
class DoneSink final : public IRecordDownloadSink {
public:
    void OnTitle(int, int) override {}
    void OnRowState(int, RecordRowState state) override
    {
        if (state == RecordRowState::Done)
            ++m_nDone;
    }
    void OnScrollTo(int) override {}
    void OnLog(const std::string &) override {}
    void OnFinished(int) override
    {
        std::lock_guard lock(m_mutex);
        m_bFinished = true;
        m_cv.notify_all();
    }
    int Wait()
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_bFinished; });
        return m_nDone;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bFinished = false;
    int m_nDone = 0;
};

// Both sides read from the same simulator, in turns, so that both meet the
// same load on its threads and the same disk; each run saves into a fresh
// folder made untimed.
void BM_RecordDownload_WorkerAndCurl(benchmark::State &state)
{
    SimRecordingServer &s = Sim();
    std::vector<RecordDownloadItem> items;
    for (int i = 0; i < kRecordings; ++i)
        items.push_back({"rec-" + std::to_string(i), "010-1111-2222", "t", kCallNo, i});
    fs::path workerFolder, plainFolder;
    bool whole = true;
    TimeSidesInTurns(
        state,
        {"worker",
         [&] {
             auto sink = std::make_shared<DoneSink>();
             CRecordDownloadWorker worker(
                 items, workerFolder, [&s](const std::string &no, int id) { return s.sim.GetRecordFile(no, id); },
                 sink, {std::chrono::milliseconds(0), std::chrono::milliseconds(500)});
             worker.Start();
             whole = sink->Wait() == kRecordings && whole;
         },
         [&] { workerFolder = FreshFolder("worker"); }},
        {"curl",
         [&] {
             for (int i = 0; i < kRecordings; ++i) {
                 const auto audio = s.PlainRecordFile(kCallNo, i);
                 if (!audio || audio->size() < kAudioBytes) {
                     whole = false;
                     break;
                 }
                 whole = WriteDurably(plainFolder / ("rec-" + std::to_string(i) + ".mp3"), *audio) && whole;
             }
         },
         [&] { plainFolder = FreshFolder("plain"); }});
    if (!whole)
        state.SkipWithError("not every recording was saved");
    state.SetBytesProcessed(state.iterations() * kRecordings * kAudioBytes);
}
// A turn is busy on the processor rather than waiting on the disk: the
// replies' text is made, read and decoded in this process, and a side took
// 1 to 4 s with the machine's load. With 16 turns five runs were a fifth
// apart; 24 keep them within that and the run near two minutes under load.
BENCHMARK(BM_RecordDownload_WorkerAndCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(24);

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("20 recordings of 1 MB saved", "BM_RecordDownload_WorkerAndCurl", "plain libcurl",
                        1.3);
    curl_global_cleanup();
    return 0;
}
