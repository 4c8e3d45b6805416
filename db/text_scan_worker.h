// Scans for list searches the text index cannot serve, on a thread and a
// connection of their own, so that the window that asked goes on answering
// while the table is read. One scan at a time: a new one stops the one under
// way, as does Cancel, and a stopped scan hands nothing back.
//
// The worker reads what the program's connection has committed (the file is
// in write-ahead-log mode, so its reads never wait for the program's
// writes); the program's connection then keeps the rows found as its own
// (KeepTextScans), and its lists read them as if it had scanned.
#pragma once

#include "text_match.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class CQDBManager;

class CTextScanWorker {
public:
    // Runs on the worker's connection: the list's statement that scans (its
    // count), whose scans the worker then hands back.
    using Job = std::function<void(CQDBManager &)>;
    // Runs on the worker's thread once a scan ended whole: its number (as
    // Start gave it) and the scans its connection keeps.
    using Done = std::function<void(uint64_t nScan, std::vector<KeptTextScan> scans)>;

    // path: the program's database file; userID: the user whose lists are
    // read.
    CTextScanWorker(std::string path, std::string userID, Done done);
    // Stops the scan under way and waits for the thread.
    ~CTextScanWorker();
    CTextScanWorker(const CTextScanWorker &) = delete;
    CTextScanWorker &operator=(const CTextScanWorker &) = delete;

    // Begins a scan (stopping the one under way); its number, never 0.
    uint64_t Start(Job job);
    // Stops the scan under way, if any: it hands nothing back.
    void Cancel();
    // The number of the scan that may still hand back, 0 for none.
    uint64_t Current() const { return m_nCurrent.load(); }

private:
    void Run(std::stop_token stop);

    const std::string m_strPath;
    const std::string m_strUserID;
    const Done m_done;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    Job m_job;  // the job not yet taken, under m_mutex
    uint64_t m_nJob = 0;
    uint64_t m_nLast = 0;
    std::atomic<uint64_t> m_nCurrent{0};
    std::jthread m_thread;
};
