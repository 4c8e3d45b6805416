// After a send the failed messages are fetched once the service had time to
// report them: 8000 + 10 x N ms after the last send of N messages, covering
// every message sent since the previous fetch. No wx here; the panel runs the
// one-shot timer with the period this gives.
#pragma once

inline constexpr int kSmsLogAfterSendTimerId = 10;  // TIMER_SMSLOG_AFTER_SEND

class CPendingSendResults {
public:
    // A send of nSent messages (more than 0): returns the timer's new period.
    int OnSent(int nSent);
    // The timer fired: the number of messages to fetch; the count starts over.
    int TakePending();
    // The panel goes: what was pending is dropped.
    void Drop() { m_nPendingSentCount = 0; }
    int Pending() const { return m_nPendingSentCount; }

    static int PeriodMs(int nSent) { return (5 * nSent + 4000) * 2; }

private:
    int m_nPendingSentCount = 0;
};
