/*
 * Tells whether a control's mark visibly changes between its two states. WatchMark captures the
 * unchosen state, switches the control, waits for a change that counts and captures again once the
 * screen rests. CompareMarks finds the rectangle of all differing pixels, then counts clear
 * differences inside it.
 */
#include "MarkOnScreen.h"

#include "ScreenCapture.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool SamePixel(const wxImage &a, const wxImage &b, int x, int y)
{
    return a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) &&
           a.GetBlue(x, y) == b.GetBlue(x, y);
}

// A change the eye sees: a white dot on a near-white filling is no mark.
bool ClearlyDifferent(const wxImage &a, const wxImage &b, int x, int y)
{
    const int d = std::abs(a.GetRed(x, y) - b.GetRed(x, y)) + std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                  std::abs(a.GetBlue(x, y) - b.GetBlue(x, y));
    // The sum runs from 0 to 765: white against 240, 240, 240 gives 45 and does not count.
    return d >= 96;
}

} // namespace

MarkChange CompareMarks(const wxImage &chosen, const wxImage &notChosen)
{
    MarkChange change;
    if (!chosen.IsOk() || !notChosen.IsOk() || chosen.GetSize() != notChosen.GetSize())
        return change;
    // The bounds start inside out, so right stays at -1 when no pixel differs.
    int left = chosen.GetWidth(), top = chosen.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < chosen.GetHeight(); ++y) {
        for (int x = 0; x < chosen.GetWidth(); ++x) {
            if (SamePixel(chosen, notChosen, x, y))
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return change;
    change.frame = wxRect(wxPoint(left, top), wxPoint(right, bottom));
    // A frame 13 pixels wide and high leaves 9 by 9, or 81 pixels, of which Shows() needs 21. One
    // under five pixels either way has no inside and never shows.
    for (int y = top + 2; y <= bottom - 2; ++y) {
        for (int x = left + 2; x <= right - 2; ++x) {
            ++change.nInside;
            if (ClearlyDifferent(chosen, notChosen, x, y))
                ++change.nChangedInside;
        }
    }
    return change;
}

MarkChange WatchMark(const wxRect &screenRect, const std::function<void(bool)> &setState,
                     const std::function<bool(const std::function<bool()> &)> &pump, wxImage *chosen,
                     wxImage *notChosen)
{
    setState(false);
    const wxImage off = SettledCapture(screenRect, pump);
    setState(true);
    // Painting follows a moment later, more so on a busy machine: wait for
    // the change, and for the screen to rest once it came.
    MarkChange change;
    pump([&] {
        change = CompareMarks(CaptureScreen(screenRect), off);
        return change.Shows();
    });
    const wxImage on = SettledCapture(screenRect, pump);
    // Compared afresh, because the capture that ended the wait may show a half-painted mark.
    change = CompareMarks(on, off);
    if (chosen)
        *chosen = on;
    if (notChosen)
        *notChosen = off;
    return change;
}
