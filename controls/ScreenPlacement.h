// Placing top-level windows inside the work area of the display they are on
// (work_area_fit.h decides; this reads wx's displays and moves the window).
#pragma once

#include "work_area_fit.h"

#include <wx/gdicmn.h>

class wxWindow;

// Every display of the desktop with its work area (wxDisplay's client area).
std::vector<DisplayAreas> CurrentDisplays();

// The corner at which a window of `size` placed at `at` lies inside the work
// area of its display.
wxPoint OnScreenPosition(const wxPoint &at, const wxSize &size);

// Moves the window to `at`, kept inside the work area, with its present size.
void MoveOnScreen(wxWindow &window, const wxPoint &at);

// Moves the window, with its present size, centred over `over` and kept
// inside the work area.
void CentreOverOnScreen(wxWindow &window, const wxRect &over);
