// Whether a check box or a radio button shows its state on the screen. A
// theme draws the mark of the chosen state inside the box or circle (a tick,
// a dot, a filled inside); a box that shows only a differently coloured
// frame for both states cannot be told apart by the user. So the test is on
// the inside of the mark: the pixels within the frame must change, not only
// the frame's own.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <functional>

struct MarkChange {
    // The rectangle in which the two pictures differ (the mark's frame),
    // relative to the pictures; empty when they are equal.
    wxRect frame;
    // Pixels inside that frame (two pixels in from its edges, so that the
    // frame line and its smoothing stay out) and how many of them differ
    // clearly (not a near-white on white).
    int nInside = 0;
    int nChangedInside = 0;

    // At least a quarter of the inside changes: a tick or a dot with its
    // filling, never a frame alone.
    bool Shows() const { return nInside > 0 && nChangedInside * 4 >= nInside; }
};

// Compares two pictures of the same control, one per state.
MarkChange CompareMarks(const wxImage &chosen, const wxImage &notChosen);

// Puts the control into each state through setState (true: checked or
// selected), waits until the screen has painted it, and compares what the
// screen shows of screenRect. pump runs the event loop until its condition
// holds or a generous limit passes. The pictures are kept in chosen and
// notChosen when given (for screenshots).
MarkChange WatchMark(const wxRect &screenRect, const std::function<void(bool)> &setState,
                     const std::function<bool(const std::function<bool()> &)> &pump, wxImage *chosen = nullptr,
                     wxImage *notChosen = nullptr);
