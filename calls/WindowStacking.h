// Stacking a top-level window without activating it. wxWidgets' Raise
// presents the window on GTK, which gives it the input focus where no
// window manager decides (and asks for it where one does); a caller popup
// must never take the focus from the window the user types in.
#pragma once

class wxTopLevelWindow;

// The window is never given the focus: not when it maps, not on a click.
void SetNeverActivated(wxTopLevelWindow &window);
// To the top of the stacking order, focus untouched.
void RaiseWithoutActivating(wxTopLevelWindow &window);
