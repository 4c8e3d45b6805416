// A user's drag of a captionless window by its body: the left button
// pressed on a point of the window, the pointer moved in a few steps, the
// button released, as the X server delivers them.
#pragma once

#include "gui_test_support.h"

#include <wx/uiaction.h>
#include <wx/window.h>

// Drags the window from `at` (a point of its client area, away from its
// controls) by `by`. Returns how far the window moved; the mouse is released
// and given back before it returns.
inline wxPoint DragWindowBody(wxWindow &window, const wxPoint &at, const wxPoint &by)
{
    wxUIActionSimulator sim;
    const wxPoint from = window.ClientToScreen(at);
    const wxRect target(from - wxPoint(1, 1), wxSize(3, 3));
    if (!MovePointerUntil(from, [&] { return target.Contains(wxGetMousePosition()); }))
        return {};
    const wxPoint start = window.GetPosition();
    const wxPoint pressed = wxGetMousePosition();
    sim.MouseDown();
    // The press has reached the window once something holds the mouse.
    PumpUntil([] { return wxWindow::GetCapture() != nullptr; });
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
        const wxPoint to = pressed + wxPoint(by.x * step / kSteps, by.y * step / kSteps);
        sim.MouseMove(to);
        if (!PumpUntil([&] { return window.GetPosition() == start + (to - pressed); }))
            break;
    }
    sim.MouseUp();
    PumpUntil([] { return wxWindow::GetCapture() == nullptr; });
    return window.GetPosition() - start;
}
