// Reading what the test display shows. GTK 3 offers no screen reading
// through wxScreenDC, so the pixels come from the X server through
// ImageMagick's import.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>

// The screen inside a rectangle; an invalid image when it cannot be read.
wxImage CaptureScreen(const wxRect &rect);
// The screen inside a window's outer rectangle, saved as a PNG file (the
// screenshots left in the build folder). False when nothing was saved.
bool SaveWindowScreenshot(const wxRect &screenRect, const std::string &path);

// One pixel of an image; an invalid colour outside it.
wxColour ImagePixel(const wxImage &image, int x, int y);
