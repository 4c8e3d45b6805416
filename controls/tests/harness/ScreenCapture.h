// Reading what the test display shows. GTK 3 offers no screen reading
// through wxScreenDC, so the pixels come from the X server, read through the
// toolkit's own connection to it: in the test's process, in a moment even on
// a busy machine (a program started for each read took seconds there).
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <functional>
#include <string>

// The screen inside a rectangle; an invalid image when it cannot be read.
wxImage CaptureScreen(const wxRect &rect);
// The same through a connection of its own to the display: for a thread of
// the test's while the main thread is held in the program's work (what the
// user sees meanwhile). Any thread.
wxImage CaptureScreenFromAnyThread(const wxRect &rect);
// The same with the pointer drawn in as the display shows it (the busy
// pointer, say): the display's own picture of the screen leaves it out.
wxImage CaptureScreenWithPointerFromAnyThread(const wxRect &rect);
// The screen inside a rectangle once its painting has come to rest: the same
// picture in reads a few frames apart (same, when given, tells whether two
// reads agree; by default every pixel must). pump runs the event loop until
// its condition holds or a generous limit passes (PumpUntil). An invalid
// image when the screen there never came to rest.
using ScreenPump = std::function<bool(const std::function<bool()> &)>;
using SamePictures = std::function<bool(const wxImage &, const wxImage &)>;
wxImage SettledCapture(const wxRect &rect, const ScreenPump &pump, const SamePictures &same = {});
// The window's own picture on the screen: its top-level window is painted
// anew (one just shown where another stood shows that one's pixels until it
// paints) and the window read once the screen has come to rest. Invalid
// when it did not.
wxImage PaintedCapture(wxWindow &window, const ScreenPump &pump);
// A picture saved as a PNG file; false when nothing was saved.
bool SavePicture(const wxImage &image, const std::string &path);
// The screen inside a window's outer rectangle, saved as a PNG file (the
// screenshots left in the build folder). False when nothing was saved.
bool SaveWindowScreenshot(const wxRect &screenRect, const std::string &path);

// One pixel of an image; an invalid colour outside it.
wxColour ImagePixel(const wxImage &image, int x, int y);
