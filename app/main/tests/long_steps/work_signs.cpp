/*
 * Keeps a time-ordered list of samples of what the program shows, and answers questions about any
 * span of it. While a CWorkSigns object lives it filters the application's events, and show and
 * paint events append samples. The two queries only read that list, so a change between samples
 * goes unseen until the next one.
 */
#include "work_signs.h"

#include "CProgressDlg.h"
#include "ModalWindows.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <optional>

namespace long_steps {

namespace {

// Looks closer together than this add nothing: a repaint paints many windows.
constexpr auto kLookInterval = std::chrono::milliseconds(10);

bool ProgressShown()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (dynamic_cast<CProgressDlg *>(window) && window->IsShown())
            return true;
    return false;
}

} // namespace

CWorkSigns::CWorkSigns()
{
    // wx keeps the bare pointer, so the destructor has to take it out again.
    wxEvtHandler::AddFilter(this);
    TakeLook();
}

CWorkSigns::~CWorkSigns()
{
    wxEvtHandler::RemoveFilter(this);
}

int CWorkSigns::FilterEvent(wxEvent &event)
{
    const wxEventType type = event.GetEventType();
    // A window shown or hidden may change the signs at once.
    if (type == wxEVT_SHOW ||
        (type == wxEVT_PAINT && (m_looks.empty() || Clock::now() - m_looks.back().at >= kLookInterval)))
        TakeLook();
    // Only watches: the event goes on to its usual handlers.
    return Event_Skip;
}

void CWorkSigns::TakeLook()
{
    const bool bProgress = ProgressShown();
    const bool bAsking = InnermostModalWindow() != nullptr || OpenPopupMenu() != nullptr;
    m_looks.push_back({Clock::now(), bProgress || wxIsBusy() || bAsking, bProgress});
}

std::chrono::milliseconds CWorkSigns::LongestWithout(Clock::time_point from, Clock::time_point to) const
{
    // With from 0, to 100 and looks at 30 (sign), 50 (none) and 90 (sign), the stretches are 30
    // and 40, so the result is 40.
    Clock::duration longest{};
    // Where the current stretch without a sign began; none while one shows.
    std::optional<Clock::time_point> without = from;
    for (const Look &look : m_looks) {
        if (look.at <= from || look.at >= to)
            continue;
        if (look.bSign && without) {
            longest = std::max(longest, look.at - *without);
            without.reset();
        } else if (!look.bSign && !without) {
            without = look.at;
        }
    }
    // Closes a stretch still open at the end; with no looks inside, that is the whole span.
    if (without)
        longest = std::max(longest, to - *without);
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

int CWorkSigns::LooksAtProgress(Clock::time_point from, Clock::time_point to) const
{
    return static_cast<int>(std::count_if(m_looks.begin(), m_looks.end(), [&](const Look &look) {
        return look.at > from && look.at < to && look.bProgress;
    }));
}

} // namespace long_steps
