// Centring the memo windows over a part of the main window, kept inside the
// work area of the display they are on.
#pragma once

#include <wx/gdicmn.h>

wxPoint CenteredOnScreen(const wxRect &over, const wxSize &size);
// The desktop's work area (without panels).
wxRect WorkArea();
