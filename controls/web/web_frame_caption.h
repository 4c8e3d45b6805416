// The title and the "X" close button that the web windows' frames draw in
// their coloured top band.
#pragma once

#include <functional>
#include <string>

class wxStaticText;
class wxWindow;

// White bold title (id 1025) at (x, 10) and a white "X" (id 1012 unless
// given) at (closeX, 9), 16 x 16, on the frame's background colour.
wxStaticText *AddWebFrameCaption(wxWindow *frame, const std::string &title, int titleX, int closeX,
                                 std::function<void()> onClose, int closeId = 1012);
