// Helpers of the window tests: pumping the event loop for a bounded time,
// and where the screenshots go.
#pragma once

#include "EventPump.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// Runs the event loop for a while (lets windows map and paint).
void PumpFor(std::chrono::milliseconds duration);

// Folder of this test's outputs (the build folder).
std::string TestOutputFolder();

// One pixel of the screen as it shows now.
wxColour ScreenPixel(const wxPoint &at);
// Whether the screen comes to show that colour at that point (painting
// follows the state change a moment later, more so on a loaded machine:
// the bound is generous, and reached only when the colour never comes).
bool ScreenShows(const wxPoint &at, const wxColour &colour);
// Whether the screen keeps from showing that colour at that point for the
// few seconds a repaint that would show it takes.
bool ScreenNeverShows(const wxPoint &at, const wxColour &colour);

// Moves the pointer to a point of the screen until reached() holds. A move
// to where the pointer already is makes no motion, and one the server takes
// before a window under it is mapped never reaches that window: the move is
// made again, a pixel aside each time, until the windows have seen it.
bool MovePointerUntil(const wxPoint &at, const std::function<bool()> &reached);

// Shows a window and waits until it is on screen and painted.
void ShowAndSettle(wxWindow *window);

// Top-level windows of a test go with wx's deferred destruction.
struct FrameDeleter {
    void operator()(wxWindow *window) const { window->Destroy(); }
};
template <class T> using FramePtr = std::unique_ptr<T, FrameDeleter>;
