// The download batch on its thread: titles, row states, placeholders that
// fail without a request, pause and cancel, and the list's sorting and
// retry clicks.
#include "base64_text.h"
#include "record_download_rows.h"
#include "record_download_worker.h"
#include "recording_temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <future>
#include <mutex>

namespace {

// What the worker reported, read by the test once the worker has ended.
class SinkLog : public IRecordDownloadSink {
public:
    void OnTitle(int nShown, int nTotal) override { Add(RecordDownloadTitle(nShown, nTotal)); }
    void OnRowState(int i, RecordRowState s) override
    {
        Add(std::to_string(i) + ":" + RecordRowStateText(s));
    }
    void OnScrollTo(int) override {}
    void OnLog(const std::string &) override {}
    // Runs on the worker's thread. The result is set under the lock, so a waiting test can't miss
    // it.
    void OnFinished(int nResult) override
    {
        std::lock_guard lock(m_mutex);
        m_nResult = nResult;
        m_done.notify_all();
    }
    int WaitResult()
    {
        std::unique_lock lock(m_mutex);
        // The condition is tested before sleeping, so a worker that ended before this call doesn't
        // leave the test waiting.
        m_done.wait(lock, [this] { return m_nResult >= 0; });
        return m_nResult;
    }
    std::vector<std::string> Events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    void Add(std::string e)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(e));
    }
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<std::string> m_events;
    // Stays negative until the worker finishes; the results seen in these tests are 0 for a
    // finished batch and 1 for a cancelled one.
    int m_nResult = -1;
};

// The fill byte tells the files apart: 'a' gives 3000 bytes of 'a' once decoded.
std::string Mp3(char fill) { return Base64Encode(std::vector<uint8_t>(3000, static_cast<uint8_t>(fill))); }

// The second value bounds how long Stop waits. Thirty seconds is ample for a normal end; the hung
// request test cuts it to 1 ms.
CRecordDownloadWorker::Options NoPause() { return {std::chrono::milliseconds(0), std::chrono::seconds(30)}; }

TEST(RecordDownloadWorker, SavesABatchAndCountsFromZero)
{
    RecordingTempDir dir;
    auto sink = std::make_shared<SinkLog>();
    // Atomic because the fetch runs on the worker's thread while the test owns the counter.
    std::atomic<int> requests{0};
    // The first and third items share a file name but come from different calls, so the clash of
    // names is tested with different contents.
    std::vector<RecordDownloadItem> items = {
        {"a-0", "010", "t0", "1", 1}, {"", "010", "t1", "2", -1}, {"a-0", "010", "t2", "3", 1}};
    CRecordDownloadWorker worker(items, dir.Path(),
                                 [&](const std::string &no, int) {
                                     ++requests;
                                     return no == "1" ? Mp3('a') : Mp3('b');
                                 },
                                 sink, NoPause());
    ASSERT_TRUE(worker.Start());
    EXPECT_EQ(sink->WaitResult(), 0);
    EXPECT_TRUE(worker.Stop());
    // Each item's title comes before its state, and the count goes up for a failed item as well.
    // The placeholder doesn't stop the batch, whose result is still 0.
    const std::vector<std::string> expected = {"레코딩 파일 저장 (0/3)", "레코딩 파일 저장 (1/3)", "0:완료",
                                               "레코딩 파일 저장 (2/3)", "1:실패",                 "레코딩 파일 저장 (3/3)",
                                               "2:완료"};
    EXPECT_EQ(sink->Events(), expected);
    // The placeholder made no request; the second file of the same name was numbered.
    EXPECT_EQ(requests, 2);
    // The numbered name sorts first because a space precedes a dot.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a-0 (1).mp3", "a-0.mp3"}));
    EXPECT_EQ(ReadBytes(dir.Path() / "a-0.mp3"), std::string(3000, 'a'));
}

TEST(RecordDownloadWorker, EmptyBatchEndsAtOnce)
{
    RecordingTempDir dir;
    auto sink = std::make_shared<SinkLog>();
    CRecordDownloadWorker worker({}, dir.Path(), [](const std::string &, int) { return std::string(); }, sink,
                                 NoPause());
    ASSERT_TRUE(worker.Start());
    EXPECT_EQ(sink->WaitResult(), 0);
    EXPECT_EQ(sink->Events(), std::vector<std::string>{"레코딩 파일 저장 (0/0)"});
}

// The second item's request waits for the test, so the test can pause or
// cancel while the worker is in the middle of the batch.
struct GatedFetch {
    // A promise can be set only once, so each gate serves a single request for call "2"; a second
    // one would throw.
    std::promise<void> entered;
    std::promise<void> release;
    // Initialised from the promise above it, so the two members must stay in this order.
    std::shared_future<void> released = release.get_future().share();
    RecordFileFetch Fn()
    {
        // The function holds a bare pointer to the gate, which therefore has to outlive each
        // worker that uses it.
        return [this](const std::string &no, int) {
            if (no == "2") {
                entered.set_value();
                released.wait();
            }
            return Mp3('c');
        };
    }
};

TEST(RecordDownloadWorker, CancelInTheMiddleKeepsFinishedFilesOnly)
{
    RecordingTempDir dir;
    auto sink = std::make_shared<SinkLog>();
    GatedFetch gate;
    std::vector<RecordDownloadItem> items = {
        {"r-0", "010", "t", "1", 1}, {"r-1", "010", "t", "2", 1}, {"r-2", "010", "t", "3", 1}};
    CRecordDownloadWorker worker(items, dir.Path(), gate.Fn(), sink, NoPause());
    ASSERT_TRUE(worker.Start());
    // Once this returns, the first item is finished and the second is inside its request.
    // Cancelling before the release makes sure the worker sees the cancel when the data arrives.
    gate.entered.get_future().wait();
    worker.RequestCancel();
    gate.release.set_value();
    EXPECT_TRUE(worker.Stop());
    EXPECT_EQ(sink->WaitResult(), 1);
    // The second item's data did arrive, but after the cancel, so it was not written.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"r-0.mp3"});
    for (const std::string &e : sink->Events())
        EXPECT_NE(e, "1:완료");
}

TEST(RecordDownloadWorker, PausedWorkerWaitsUntilResumed)
{
    RecordingTempDir dir;
    auto sink = std::make_shared<SinkLog>();
    GatedFetch gate;
    // The first item has call number "2", so the gate holds the batch at its very first request.
    std::vector<RecordDownloadItem> items = {{"p-0", "010", "t", "2", 1}, {"p-1", "010", "t", "3", 1}};
    CRecordDownloadWorker worker(items, dir.Path(), gate.Fn(), sink, NoPause());
    ASSERT_TRUE(worker.Start());
    gate.entered.get_future().wait();
    // A pause doesn't break off the running request: the item in progress is still saved.
    worker.Pause();
    gate.release.set_value();
    // The first file is finished, then the worker stops at its pause point.
    for (;;) {
        // The sink signals only the end of the batch, so a single row's state has to be polled.
        const auto events = sink->Events();
        if (std::find(events.begin(), events.end(), "0:완료") != events.end())
            break;
        std::this_thread::yield();
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"p-0.mp3"});
    worker.Resume();
    EXPECT_EQ(sink->WaitResult(), 0);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"p-0.mp3", "p-1.mp3"}));
}

TEST(RecordDownloadWorker, StopGivesUpOnAHungRequestWithinItsBoundAndDetachesTheSink)
{
    RecordingTempDir dir;
    auto sink = std::make_shared<SinkLog>();
    // Shared because the thread outlives both the worker object and this block; the copy in the
    // fetch function keeps the gate alive until the thread is done with it.
    auto gate = std::make_shared<GatedFetch>();
    {
        CRecordDownloadWorker worker({{"h-0", "010", "t", "2", 1}}, dir.Path(),
                                     [gate](const std::string &no, int id) { return gate->Fn()(no, id); }, sink,
                                     {std::chrono::milliseconds(0), std::chrono::milliseconds(1)});
        ASSERT_TRUE(worker.Start());
        gate->entered.get_future().wait();
        // The request is still held, so the 1 ms runs out and Stop returns false instead of
        // waiting on.
        EXPECT_FALSE(worker.Stop());
    }
    // Released only after the worker object is gone, which lets the detached thread run to its
    // end.
    gate->release.set_value();
    // The detached worker ends without reaching the sink: its events stop
    // at the title of the item it was on.
    const std::vector<std::string> expected = {"레코딩 파일 저장 (0/1)", "레코딩 파일 저장 (1/1)"};
    EXPECT_EQ(sink->Events(), expected);
}

TEST(RecordDownloadRows, SortsByColumnAlternatingAndRetriesFailedRowsOnly)
{
    CRecordDownloadRows rows({{"a", "010-2", "t1", "1", 1}, {"b", "010-1", "t3", "2", 1}, {"c", "010-3", "t2", "3", 1}});
    // Takes the item's number, not its row; the two part ways as soon as the list is sorted.
    rows.SetItemState(1, RecordRowState::Failed);
    struct Case {
        int column;
        std::vector<int> order;
    };
    // The cases build on each other. The direction flips with each sort whichever column is
    // chosen: the title sort is third and so ascending, the state sort fourth and so descending.
    // In the last case items 0 and 2 have equal states and stay in that order.
    const Case cases[] = {
        {CRecordDownloadRows::Peer, {1, 0, 2}},  // ascending first
        {CRecordDownloadRows::Peer, {2, 0, 1}},  // then descending
        {CRecordDownloadRows::Title, {0, 2, 1}},
        {CRecordDownloadRows::State, {1, 0, 2}}, // descending: 실패 sorts after 대기중 byte by byte
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(rows.SortBy(c.column));
        std::vector<int> order;
        for (int r = 0; r < rows.Count(); ++r)
            order.push_back(rows.ItemAtRow(r));
        EXPECT_EQ(order, c.order) << c.column;
    }
    EXPECT_FALSE(rows.SortBy(CRecordDownloadRows::Index));
    // Item 1 is on row 0 after the last sort, so its index text is "1": it counts rows from 1 and
    // doesn't follow the item.
    const int failedRow = rows.RowOfItem(1);
    EXPECT_EQ(rows.Text(failedRow, CRecordDownloadRows::State), "실패");
    EXPECT_EQ(rows.Text(failedRow, CRecordDownloadRows::Index), "1");
    EXPECT_TRUE(rows.IsRetryClick(failedRow, CRecordDownloadRows::Retry));
    EXPECT_FALSE(rows.IsRetryClick(failedRow, CRecordDownloadRows::State));
    EXPECT_FALSE(rows.IsRetryClick(rows.RowOfItem(0), CRecordDownloadRows::Retry));
}

} // namespace
