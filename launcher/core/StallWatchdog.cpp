/*
 * Turns timer ticks without data into stalls, and counts those until the download gives up.
 */
#include "StallWatchdog.h"

bool CStallWatchdog::Tick()
{
    if (!m_bRunning.load())
        return false;
    if (m_nTicksWithoutData.fetch_add(1) + 1 < kStallTicks)
        return false;
    m_nTicksWithoutData.store(0);
    return true;
}

CStallWatchdog::StallDecision CStallWatchdog::NoteStall()
{
    // Start does not reset this count, so it runs on across restarts.
    const int count = m_nRestartCount.fetch_add(1) + 1;
    if (count > kMaxRestarts) {
        m_bRunning.store(false);
        return StallDecision::GiveUp;
    }
    return StallDecision::Restart;
}
