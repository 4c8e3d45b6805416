// Rows stored one by one, each in a commit of its own, without each commit
// waiting for the disk. Each row still stands whole or not at all, and no
// writer is held longer than one row's commit; an import cut short keeps
// every row it committed when the program ends, and on a power loss every
// row up to the last flush (the write-ahead log keeps its commits in order,
// so no later row outlives an earlier one, nor the record of the import
// written before them). A thread of its own, with a connection of its own,
// flushes the disk at most once a kInterval while the rows go on, so that a
// busy disk slows neither the windows nor the rows; the rows are flushed
// once more as they end, the caller's thread waiting beside its windows
// (CQDBManager::RunEngineWork).
//
// Only a file in write-ahead-log mode is paced: a rollback journal's commit
// that does not wait for the disk may leave a file that a power loss tore.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class CQDBManager;
struct sqlite3;

class CPacedDiskFlush {
public:
    static constexpr std::chrono::milliseconds kInterval{250};

    // On the connection's own thread, outside a batch (a batch commits its
    // rows together and is left as it is).
    explicit CPacedDiskFlush(CQDBManager &db);
    // Flushes the rows not yet flushed; the connection's commits wait for
    // the disk again.
    ~CPacedDiskFlush();
    CPacedDiskFlush(const CPacedDiskFlush &) = delete;
    CPacedDiskFlush &operator=(const CPacedDiskFlush &) = delete;

    // After each row's commit (or refusal).
    void RowStored() { m_nRowsUnflushed.fetch_add(1); }
    // Flushes the rows stored so far now (before the user is told of them).
    void Flush();

private:
    struct Closer {
        void operator()(sqlite3 *db) const;
    };
    void Run();
    // With m_flushMutex held.
    void FlushHeld();

    CQDBManager &m_db;
    bool m_bPaced = false;
    // The connection's own settings, given back at the end.
    int64_t m_nSynchronous = 2;
    int64_t m_nAutoCheckpoint = 1000;
    std::unique_ptr<sqlite3, Closer> m_flusher;
    std::atomic<int> m_nRowsUnflushed{0};
    std::mutex m_flushMutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
    int m_nFlushes = 0;
    int m_nFailures = 0;
    int m_nLastFailure = 0;
    std::thread m_thread;
};
