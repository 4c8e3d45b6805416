// The stall watchdog of the patch download, as a state machine without
// threads or timers of its own: the window's one-second timer calls Tick, the
// worker calls NoteRead before each read. Two ticks without a read are a
// stall; each stall counts, and the fifth ends the download (at most four
// restarts). Counters are atomic: the worker and the window's thread share them.
#pragma once

#include <atomic>

class CStallWatchdog {
public:
    static constexpr int kStallTicks = 2;
    static constexpr int kMaxRestarts = 4;

    enum class StallDecision { Restart, GiveUp };

    void Start()
    {
        m_nTicksWithoutData.store(0);
        m_bRunning.store(true);
    }
    void Stop() { m_bRunning.store(false); }
    bool IsRunning() const { return m_bRunning.load(); }

    // The worker begins a read: the silence ends.
    void NoteRead() { m_nTicksWithoutData.store(0); }
    // One second passed; true when this tick completes a stall (the counter
    // starts again at 0). Does nothing while stopped.
    bool Tick();
    // Counts a stall: Restart for the first four, GiveUp from the fifth on.
    StallDecision NoteStall();
    int RestartCount() const { return m_nRestartCount.load(); }

private:
    std::atomic<bool> m_bRunning{false};
    std::atomic<int> m_nTicksWithoutData{0};
    std::atomic<int> m_nRestartCount{0};
};
