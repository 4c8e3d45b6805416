// Rows stored one by one, each in a commit of its own, without each commit
// waiting for the disk. Each row still stands whole or not at all, and no
// writer is held longer than one row's commit; an import cut short keeps
// every row it committed when the program ends, and on a power loss every
// row up to the last flush (the write-ahead log keeps its commits in order,
// so no later row outlives an earlier one, nor the record of the import
// written before them).
//
// A thread of its own, with a connection of its own, flushes the log to the
// disk at most once a kInterval while the rows go on, so that a busy disk
// slows neither the windows nor the rows. Once the log holds
// kCheckpointFrames pages, they are copied into the file (which waits for
// the disk twice) and the log starts again from its beginning (which waits
// once more), with the caller's thread waiting beside its windows
// (CQDBManager::RunEngineWork); as the rows end, once more. The engine's own
// copying, which runs inside a commit on the caller's thread, is off
// meanwhile.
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
    // 16 MB of pages of 4 KB.
    static constexpr int kCheckpointFrames = 4000;

    // On the connection's own thread, outside a batch (a batch commits its
    // rows together and is left as it is).
    explicit CPacedDiskFlush(CQDBManager &db);
    // Copies the log into the file, which waits for the disk; the
    // connection's commits wait for the disk again.
    ~CPacedDiskFlush();
    CPacedDiskFlush(const CPacedDiskFlush &) = delete;
    CPacedDiskFlush &operator=(const CPacedDiskFlush &) = delete;

    // After each row's commit (or refusal).
    void RowStored();
    // The rows stored so far on the disk now (before the user is told of
    // them).
    void Flush();

private:
    struct Closer {
        void operator()(sqlite3 *db) const;
    };
    void Run();
    // With m_mutex held.
    void SyncLog();
    // Copies the log into the file, beside the caller, and starts the log
    // again (bStartAgain) or leaves that to the next write.
    void Checkpoint(bool bStartAgain);

    CQDBManager &m_db;
    bool m_bPaced = false;
    // The connection's own settings, given back at the end.
    int64_t m_nSynchronous = 2;
    int64_t m_nAutoCheckpoint = 1000;
    // The pages in the log after the connection's last commit, and how
    // many it may hold before they are copied into the file.
    std::atomic<int> m_nLogFrames{0};
    int m_nCheckpointAt = kCheckpointFrames;
    std::unique_ptr<sqlite3, Closer> m_flusher;
    std::atomic<int> m_nRowsUnflushed{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
    int m_nSyncs = 0;
    int m_nCheckpoints = 0;
    int m_nFailures = 0;
    int m_nLastFailure = 0;
    std::thread m_thread;
};
