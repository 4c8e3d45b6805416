// The program's connections to its database take turns at writing. The text
// indexes' build writes in a long run of steps on a connection of its own;
// a connection of the program that finds the write lock taken says so here
// while it waits, and the build gives up the step under way and lets it
// write first. So the program's writes (events, settings, downloads) never
// wait for the build.
#pragma once

#include <atomic>
#include <chrono>
#include <limits>

class CQDBManager;

class CWriteTurns {
public:
    using Clock = std::chrono::steady_clock;

    // A write is waiting for the lock now.
    void MarkWaiting() { m_lastWait.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed); }
    // Whether a write waited at or after t.
    bool WaitedSince(Clock::time_point t) const
    {
        return m_lastWait.load(std::memory_order_relaxed) >= t.time_since_epoch().count();
    }

private:
    std::atomic<Clock::rep> m_lastWait{std::numeric_limits<Clock::rep>::min()};
};

// The connection's waits for a lock mark turns and go on as long as the
// engine's own busy timeout would (2 s), in the same short sleeps. turns
// must outlive the connection.
void WaitForLocksMarkingTurns(CQDBManager& db, CWriteTurns& turns);
