/*
 * Runs a download batch on a thread of its own and reports its progress to a sink. The constructor
 * fills a shared state, Start launches a thread holding its own reference to it, and Run walks the
 * items in order. Pause, Resume and RequestCancel change flags that Run looks at between steps.
 * The mutex guards the pause and running flags and the sink pointer, while the items, folder,
 * fetch and options are set before the thread starts and only read afterwards.
 */
#include "record_download_worker.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

struct CRecordDownloadWorker::State {
    std::vector<RecordDownloadItem> items;
    std::filesystem::path folder;
    RecordFileFetch fetch;
    Options options;

    std::mutex mutex;
    std::condition_variable wake;
    bool bPause = false;
    // Atomic because the running download polls it without the mutex. It is still set under the
    // mutex, so a waiter cannot miss the wake between testing its condition and going to sleep.
    std::atomic<bool> bCancel{false};
    bool bRunning = false;
    // Detached by Stop when the worker outlives the bound.
    std::shared_ptr<IRecordDownloadSink> sink;

    // Hands out a copy taken under the lock, so the sink is called with the mutex free and stays
    // alive for that call even if Stop detaches it meanwhile.
    std::shared_ptr<IRecordDownloadSink> Sink()
    {
        std::lock_guard lock(mutex);
        return sink;
    }

    // False once cancelled: the worker ends.
    bool PausePoint()
    {
        std::unique_lock lock(mutex);
        // A cancel ends the wait even while paused; otherwise a paused worker could not be
        // stopped.
        wake.wait(lock, [this] { return !bPause || bCancel; });
        return !bCancel;
    }

    // The pace between items; a cancel cuts it short.
    void PauseBetweenItems()
    {
        if (options.pauseBetweenItems.count() <= 0)
            return;
        std::unique_lock lock(mutex);
        // Only a cancel ends this wait early. A pause set meanwhile takes effect at the next
        // item's pause point.
        wake.wait_for(lock, options.pauseBetweenItems, [this] { return bCancel.load(); });
    }

    int Run();
};

int CRecordDownloadWorker::State::Run()
{
    const int nTotal = static_cast<int>(items.size());
    auto log = [this](const std::string &text) {
        if (auto s = Sink())
            s->OnLog(text);
    };
    log("레코딩 다운로드 시작 nCount=" + std::to_string(nTotal));
    if (auto s = Sink())
        s->OnTitle(0, nTotal);
    for (int i = 0; i < nTotal; ++i) {
        if (auto s = Sink())
            s->OnTitle(i + 1, nTotal);
        if (!PausePoint())
            return 1;
        const RecordDownloadItem &item = items[static_cast<size_t>(i)];
        const RecordItemOutcome out = DownloadRecordItem(item, folder, fetch, [this] { return bCancel.load(); });
        if (out.failure == RecordFailure::Cancelled) {
            log("레코딩 다운로드 취소 nIndex=" + std::to_string(i));
            return 1;
        }
        if (auto s = Sink())
            s->OnRowState(i, out.failure == RecordFailure::None ? RecordRowState::Done : RecordRowState::Failed);
        if (out.failure != RecordFailure::None)
            log("레코딩 다운로드 실패 nIndex=" + std::to_string(i) + ", llCallLogNo=" + item.strCallLogNo + ", " +
                out.strReason);
        // A deleted recording skips the second pause point, the scrolling and the pace, so the
        // next item follows at once.
        if (out.failure == RecordFailure::Deleted)
            continue;
        if (!PausePoint())
            return 1;
        // Keeps two rows ahead in view: with 5 items, items 0, 1 and 2 scroll to rows 2, 3 and 4,
        // and the last two scroll nowhere.
        if (i + 2 < nTotal) {
            if (auto s = Sink())
                s->OnScrollTo(i + 2);
        }
        PauseBetweenItems();
    }
    log("레코딩 다운로드 종료");
    return 0;
}

CRecordDownloadWorker::CRecordDownloadWorker(std::vector<RecordDownloadItem> items, std::filesystem::path folder,
                                             RecordFileFetch fetch, std::shared_ptr<IRecordDownloadSink> sink,
                                             Options options)
    : m_state(std::make_shared<State>())
{
    m_state->items = std::move(items);
    m_state->folder = std::move(folder);
    m_state->fetch = std::move(fetch);
    m_state->sink = std::move(sink);
    m_state->options = options;
}

CRecordDownloadWorker::~CRecordDownloadWorker() { Stop(); }

bool CRecordDownloadWorker::Start()
{
    // The thread stays joinable after its batch has ended, until Stop joins it, so a second Start
    // before that is refused.
    if (m_thread.joinable())
        return false;
    {
        std::lock_guard lock(m_state->mutex);
        // Set before the thread exists, so it cannot overwrite the false that a very short batch
        // writes at its end.
        m_state->bRunning = true;
    }
    try {
        // The thread holds the state, so a worker that outlives the window
        // still has all it reads.
        m_thread = std::thread([state = m_state] {
            const int nResult = state->Run();
            std::shared_ptr<IRecordDownloadSink> sink;
            {
                // Clearing the flag and copying the sink in one locked step leaves Stop two cases:
                // it sees the end and joins, or it has already detached the sink and OnFinished is
                // not called.
                std::lock_guard lock(state->mutex);
                state->bRunning = false;
                sink = state->sink;
            }
            state->wake.notify_all();
            if (sink)
                sink->OnFinished(nResult);
        });
    } catch (const std::system_error &) {
        std::lock_guard lock(m_state->mutex);
        m_state->bRunning = false;
        return false;
    }
    return true;
}

bool CRecordDownloadWorker::IsRunning() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->bRunning;
}

void CRecordDownloadWorker::Pause()
{
    std::lock_guard lock(m_state->mutex);
    m_state->bPause = true;
}

void CRecordDownloadWorker::Resume()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->bPause = false;
    }
    m_state->wake.notify_all();
}

void CRecordDownloadWorker::RequestCancel()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->bCancel = true;
    }
    m_state->wake.notify_all();
}

bool CRecordDownloadWorker::Stop()
{
    if (!m_thread.joinable())
        return true;
    RequestCancel();
    std::unique_lock lock(m_state->mutex);
    // A std::thread has no timed join, so the bound is kept by waiting for bRunning to clear. The
    // join afterwards still waits for OnFinished to return.
    const bool bEnded =
        m_state->wake.wait_for(lock, m_state->options.stopBound, [this] { return !m_state->bRunning; });
    // The lock is still held from the wait, so the worker cannot finish between the test and the
    // detaching of its sink.
    if (!bEnded)
        m_state->sink.reset();
    lock.unlock();
    if (bEnded)
        m_thread.join();
    else
        m_thread.detach();
    return bEnded;
}

std::string RecordDownloadTitle(int nShown, int nTotal)
{
    return "레코딩 파일 저장 (" + std::to_string(nShown) + "/" + std::to_string(nTotal) + ")";
}
