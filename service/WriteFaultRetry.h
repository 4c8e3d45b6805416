// When the histories that failed writes of the database lost are read again
// from the service: at once on the first sign that writes work, then, while
// each retry fails again, after pauses that grow (a disk still nearly full
// must not cost a whole download at every incoming call).
#pragma once

#include <chrono>

class CWriteFaultRetry {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr std::chrono::minutes kFirstPause{1};
    static constexpr std::chrono::minutes kLongestPause{16};

    // A write failed: the histories are owed.
    void Owe() { m_bOwed = true; }
    bool Owed() const { return m_bOwed; }
    // Owed, and no pause after a failed retry holds it back.
    bool Due(TimePoint now) const { return m_bOwed && now >= m_nextTry; }
    // A retry ran; bWhole: everything owed was read and stored.
    void Retried(bool bWhole, TimePoint now);
    // The disk has room again (more than the daily log keeps free): the pause
    // after retries that failed on a nearly full disk holds nothing back.
    void RoomAgain();
    // Nothing owed any more (the user logged out: the next login reads it all).
    void Forget();

private:
    bool m_bOwed = false;
    int m_nFailedRetries = 0;
    TimePoint m_nextTry{};
};
