#include "text_index_worker.h"

#include "CQDBManager.h"
#include "ThreadCrashStack.h"
#include "text_index_builder.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// How many engine steps go between two looks at whether the step under way
// must give way: a small fraction of a millisecond.
constexpr int kStepsBetweenLooks = 1000;
// After a write of the program's waited, the build lets this time pass
// without a write of the program's before it takes the lock again: the
// program's writes come in runs (a batch of events, a download).
constexpr auto kQuietBeforeStep = std::chrono::milliseconds(50);
// How long the build's own waits for the lock sleep (the program holds it
// through a batch).
constexpr int kLockRetryMs = 5;
// A step that had to give way is followed by smaller ones, down to this
// many rows (a few milliseconds), so that the build still goes on while the
// program writes often; steps that end whole grow again.
constexpr int kFewestRowsPerStep = 50;
// A step holds a waiting write of the program's at most this long before it
// gives way. Giving way at once throws the step's work away, so while the
// program wrote every few milliseconds hardly a step ever ended.
constexpr auto kLongestHoldWhileWaited = std::chrono::milliseconds(20);

struct StepContext {
    const std::stop_token* stop;
    const CWriteTurns* turns;
    CWriteTurns::Clock::time_point begun;
    // The smallest step always ends (unless the program ends), so the build
    // goes on however often the program writes.
    bool smallest = false;

    bool MustGiveWay() const
    {
        if (stop->stop_requested())
            return true;
        return !smallest && turns->WaitedSince(begun) &&
               CWriteTurns::Clock::now() - begun > kLongestHoldWhileWaited;
    }
};

// Gives up the step under way when the program ends or a write of the
// program's has waited too long.
int GiveWay(void* context) { return static_cast<const StepContext*>(context)->MustGiveWay() ? 1 : 0; }

// The build waits for the lock as long as the program holds it, unless the
// program ends.
int WaitForTheProgram(void* context, int)
{
    const auto* step = static_cast<const StepContext*>(context);
    if (step->stop->stop_requested())
        return 0;
    sqlite3_sleep(kLockRetryMs);
    return 1;
}

} // namespace

CTextIndexWorker::CTextIndexWorker(std::string path, bool log, CWriteTurns& turns, int nRowsPerStep,
                                   std::function<void()> onEnd)
    : m_strPath(std::move(path)), m_bLog(log), m_turns(turns), m_nRowsPerStep(nRowsPerStep), m_onEnd(std::move(onEnd))
{
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

CTextIndexWorker::~CTextIndexWorker()
{
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool CTextIndexWorker::BuildAgain()
{
    const std::lock_guard lock(m_againMutex);
    if (m_bEnded.load())
        return false;
    m_bAgain = true;
    return true;
}

bool CTextIndexWorker::EndOrGoOn()
{
    const std::lock_guard lock(m_againMutex);
    if (std::exchange(m_bAgain, false))
        return false;
    m_bEnded.store(true);
    return true;
}

void CTextIndexWorker::Run(std::stop_token stop)
{
    // A stack overflow in this thread must still leave its crash report.
    const CThreadCrashStack crashStack;
    {
        const std::filesystem::path path(m_strPath);
        CQDBManager db;
        db.SetLogEnable(m_bLog);
        std::string error;
        if (db.OpenDB(path.parent_path().string() + "/", path.filename().string(), error)) {
            // The build's commits need not wait for the disk: what a power
            // cut takes is filled again at the next start.
            db.ExecQuery("PRAGMA synchronous = NORMAL");
            StepContext step{&stop, &m_turns, {}};
            sqlite3* handle = db.Connection().handle();
            sqlite3_busy_handler(handle, &WaitForTheProgram, &step);
            sqlite3_progress_handler(handle, kStepsBetweenLooks, &GiveWay, &step);
            // One round makes every index missing when it begins.
            const auto buildRound = [&] {
                CTextIndexBuilder builder(db, m_nRowsPerStep);
                builder.SetStopped([&] { return step.MustGiveWay(); });
                int rows = m_nRowsPerStep;
                while (!stop.stop_requested() && !builder.Done()) {
                    // The program writes first, and in runs: the build waits
                    // until it has been quiet a moment.
                    while (!stop.stop_requested() &&
                           m_turns.WaitedSince(CWriteTurns::Clock::now() - kQuietBeforeStep))
                        sqlite3_sleep(kLockRetryMs);
                    step.begun = CWriteTurns::Clock::now();
                    step.smallest = rows <= kFewestRowsPerStep;
                    builder.Step();
                    // A step the program waited for is not made larger.
                    if (!m_turns.WaitedSince(step.begun))
                        rows = std::min(m_nRowsPerStep, rows * 2);
                    else if (CWriteTurns::Clock::now() - step.begun > kLongestHoldWhileWaited)
                        rows = std::max(kFewestRowsPerStep, rows / 2);
                    builder.SetRowsPerStep(rows);
                }
                return builder.Done();
            };
            bool bDone = buildRound();
            // An index set aside while the round ran gets a round of its own.
            while (!stop.stop_requested() && !EndOrGoOn())
                bDone = buildRound();
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
            sqlite3_busy_handler(handle, nullptr, nullptr);
            // The log that the build's steps filled goes back into the file
            // and gives its space back.
            if (bDone)
                db.ExecQuery("PRAGMA wal_checkpoint(TRUNCATE)");
        }
    }
    {
        const std::lock_guard lock(m_againMutex);
        m_bEnded.store(true);
    }
    if (m_onEnd)
        m_onEnd();
}
