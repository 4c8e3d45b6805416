// The screens as the placement helpers see them (app/core/WindowPlacement.h):
// the primary one and at most a second one to its right.
#pragma once

#include "WindowPlacement.h"

// The primary rectangle is (0, 0, primary width, the height a maximised
// window gets); with more than one monitor the second runs from the primary's
// right edge to the right and bottom edges of all screens together.
MonitorRects GetMonitorRects();

class wxColour;
class wxWindow;

// A child surface of the main window painted in one colour, whose own
// surface drags the main window as its caption would.
void MakeSolidDragSurface(wxWindow *surface, wxWindow *mainWindow, const wxColour &colour);
