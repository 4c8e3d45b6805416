// Builds the missing text indexes (CTextIndexBuilder) on a thread and a
// connection of its own, so that the build never delays a paint or an event
// of the program: the login, the lists and the events go on beside it, and
// a search meanwhile reads its table by LIKE as before.
//
// The program's writes go first: whenever one waits for the lock (see
// CWriteTurns), the step under way is given up (undone and tried again
// once the program has written). The build's commits do not wait for the
// disk (a step lost to a power cut is filled again at the next start; the
// write-ahead log keeps the file whole); the program's own do, as before.
#pragma once

#include "write_turns.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CTextIndexWorker {
public:
    // path: the program's database; log: the build logs its statements as
    // the program's connection does; turns: shared with the program's
    // connection, outlives this. onEnd runs on the worker's thread once the
    // build ended (every index whole, given up for this run, or stopped).
    CTextIndexWorker(std::string path, bool log, CWriteTurns& turns, int nRowsPerStep, std::function<void()> onEnd);
    // Stops the build (the step under way is undone) and waits for it.
    ~CTextIndexWorker();
    CTextIndexWorker(const CTextIndexWorker&) = delete;
    CTextIndexWorker& operator=(const CTextIndexWorker&) = delete;

    bool Ended() const { return m_bEnded.load(); }
    // Has the build look again for missing indexes once it has made the
    // ones it is making (an index set aside meanwhile: SetTextIndexAside);
    // false when the build has already ended (a new worker is then needed).
    bool BuildAgain();

private:
    void Run(std::stop_token stop);
    // Whether another round was asked for; the build ends otherwise.
    bool EndOrGoOn();

    const std::string m_strPath;
    const bool m_bLog;
    CWriteTurns& m_turns;
    const int m_nRowsPerStep;
    std::function<void()> m_onEnd;
    std::atomic<bool> m_bEnded{false};
    std::mutex m_againMutex;
    bool m_bAgain = false;  // under m_againMutex
    std::jthread m_thread;
};
