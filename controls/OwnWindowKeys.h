// What a window of its own over another window does with the keys and
// commands its controls leave unhandled. The toolkit hands them up to the
// parent as it would a child's: a dialog stops them at its edge, a frame
// does not. A frame over the main window would let its Escape end the
// program, its Enter reach another window's handling, and its buttons' ids
// run the main window's commands of the same numbers.
#pragma once

#include <functional>

class wxWindow;

// Nothing of the window reaches its parent's handlers.
void StopEventsAtEdge(wxWindow &window);
// Enter and Escape do nothing in the window: neither its buttons nor the
// window act on them. A web page inside has had them first.
void IgnoreEnterAndEscape(wxWindow &window);
// Escape runs onEscape (the window's Cancel); Enter does nothing.
void CancelOnEscape(wxWindow &window, std::function<void()> onEscape);
// Enter runs onEnter and Escape onEscape wherever the focus is in the
// window, as a dialog's own OK and Cancel would: the window's buttons of
// its own skin are no buttons of the toolkit's, which the toolkit's keys
// would click.
void OkOnEnterCancelOnEscape(wxWindow &window, std::function<void()> onEnter, std::function<void()> onEscape);
// Whether the toolkit is handing over the press of a key now. A list takes
// Enter on a chosen row before the window's own keys, and hands it over as
// the row's double click: the window tells the two apart with it.
bool HandlingKeyPress();
