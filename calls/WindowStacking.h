// Stacking a top-level window without activating it. wxWidgets' Raise
// presents the window on GTK, which gives it the input focus where no
// window manager decides (and asks for it where one does); a caller popup
// must never take the focus from the window the user types in.
#pragma once

#include <optional>
#include <vector>

class wxTopLevelWindow;

// The window is never given the focus: not when it maps, not on a click.
void SetNeverActivated(wxTopLevelWindow &window);
// To the top of the stacking order, focus untouched.
void RaiseWithoutActivating(wxTopLevelWindow &window);
// Those of the windows that lie above every other window shown on the
// display, bottom first (a window shown later over them, such as the main
// window brought forward, leaves out every one below it); nullopt where the
// display's stacking cannot be read (another display server, or a window
// manager that frames the windows).
std::optional<std::vector<wxTopLevelWindow *>> StackedOnTop(const std::vector<wxTopLevelWindow *> &windows);
