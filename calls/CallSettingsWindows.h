// What the call-settings windows share: their message boxes (which a test
// can take over), the coloured band with a white body they paint, and the
// body drag that moves the window.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <functional>
#include <string>

class wxWindow;

// Message boxes with the product title. A hook set by a test receives the
// text instead, and the box is not shown.
using CallSettingsMessageHook = std::function<void(const std::string &text)>;
void SetCallSettingsMessageHook(CallSettingsMessageHook hook);
void ShowCallSettingsMessage(wxWindow *owner, const std::string &text, long style);

// The client area in `band` with a white body inset by the given margins.
void PaintBandAndBody(wxDC &dc, const wxSize &size, const wxColour &band, int left, int top, int right, int bottom);

// Closes a window of the call settings as a dialog would with `code`: a
// modal one ends its loop, a modeless one is hidden.
void EndModalOrHide(wxWindow *window, int code);

// A left-button press on the window's body (not on a child) moves it.
void MakeBodyDraggable(wxWindow *window);
