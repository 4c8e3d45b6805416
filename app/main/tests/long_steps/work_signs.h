// Whether the program shows the user where it stands while a step runs: a
// progress window of its own shown, the busy pointer (as the toolkit counts
// its shows; the middle screenshot draws the pointer in), or a window that
// waits for the user's answer (a file window, a question, the result's box,
// a menu). Looked at on the window's thread at its repaints (the paint watch
// has the main window painted again and again while a step keeps it
// painted) and as windows are shown or hidden.
#pragma once

#include <wx/eventfilter.h>

#include <chrono>
#include <vector>

namespace long_steps {

class CWorkSigns : public wxEventFilter {
public:
    using Clock = std::chrono::steady_clock;

    CWorkSigns();
    ~CWorkSigns() override;
    CWorkSigns(const CWorkSigns &) = delete;
    CWorkSigns &operator=(const CWorkSigns &) = delete;

    int FilterEvent(wxEvent &event) override;

    // The longest stretch inside [from, to] in which the program was seen
    // showing no sign of work, from the first look without one to the next
    // look with one (a stretch between two looks that both saw a sign
    // counts as shown: the pointer stays busy while the window paints
    // nothing). The beginning and the end count as looks without.
    std::chrono::milliseconds LongestWithout(Clock::time_point from, Clock::time_point to) const;
    // How many looks inside [from, to] saw the progress window.
    int LooksAtProgress(Clock::time_point from, Clock::time_point to) const;

private:
    struct Look {
        Clock::time_point at;
        bool bSign;
        bool bProgress;
    };
    void TakeLook();

    std::vector<Look> m_looks;
};

} // namespace long_steps
