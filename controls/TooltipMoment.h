// A tooltip belongs to the moment the pointer rests on its window. A click
// on the window takes it down, and so does a window of the program that
// opens meanwhile; it comes back only once the pointer has left the window
// and returned. The toolkit takes a tooltip down at a press as well, but it
// shows it again at the next small move of the hand, or at a crossing its
// own grabs make, and then over whatever the click opened; nor does it take
// one down for a window that opens beside the pointer. Holds for every
// window with a tooltip: the skinned buttons' and the plain ones alike.
#pragma once

// Starts the rule for the process; call before the first window shows
// (the skinned buttons call it too). Calling it again does nothing.
void KeepTooltipsToTheirMoment();
