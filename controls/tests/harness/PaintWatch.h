// Watches whether the program repaints its windows while long work holds the
// window's thread, as the user sees it. A thread of its own covers a patch of
// the screen with a window of another connection to the display, painted in a
// colour no window of the program uses, and uncovers it: the display asks the
// window below to paint the patch again, and until it does, the patch keeps
// the cover's colour. The thread reads the patch until the colour has gone
// (the window painted), notes when, and covers it again a little later, for
// as long as it runs. A step that keeps its windows painted answers each
// uncovering within a moment; one that holds the thread answers none until
// it has ended.
#pragma once

#include <wx/gdicmn.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class CPaintWatch {
public:
    using Clock = std::chrono::steady_clock;

    // patch: a rectangle of the screen over one of the program's windows,
    // where no other window of the program stands during the step.
    explicit CPaintWatch(const wxRect &patch, std::chrono::milliseconds pause = std::chrono::milliseconds(50));
    ~CPaintWatch();
    CPaintWatch(const CPaintWatch &) = delete;
    CPaintWatch &operator=(const CPaintWatch &) = delete;

    // Starts covering and uncovering; false when the display cannot be
    // reached.
    bool Start();
    // Stops; a round under way is left unanswered. Pump the program's
    // events first: a step that held the thread is painted only then.
    void Stop();

    // The times the patch was painted again after an uncovering.
    std::vector<Clock::time_point> Repaints() const;
    // How many of them came before `until` (the step's end, as the test saw
    // it).
    int RepaintsBefore(Clock::time_point until) const;
    // The longest wait from an uncovering to the repaint that answered it.
    std::chrono::milliseconds LongestUnpainted() const;
    // Rounds run (uncoverings).
    int Rounds() const;

private:
    void Run();

    wxRect m_patch;
    std::chrono::milliseconds m_pause;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_mutex;
    std::vector<Clock::time_point> m_repaints;
    std::chrono::milliseconds m_longest{0};
    int m_nRounds = 0;
};
