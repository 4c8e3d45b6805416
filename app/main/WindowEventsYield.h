// Letting the windows draw while a long operation holds the main thread.
#pragma once

// Handles what the system sends the windows of the given kinds
// (wxEVT_CATEGORY_UI for painting, with wxEVT_CATEGORY_USER_INPUT for the
// clicks) between two steps of an operation; the program's own queued
// events wait in wx's queue. The toolkit's loop runs meanwhile, so timers
// and the pages' calls may run too: never call it where no other handler of
// the program may run (in the middle of a request to the control).
void YieldToWindows(long categories);

// Paints again what the display asks to have painted again (a window that
// was covered, one just shown) and what the program marked to be painted,
// and nothing else: no timer, idle handler, page call or input runs, and
// every other event the display sent waits, in its order, for the loop.
// For a wait in the middle of work that must not be entered again.
void RepaintWindowsOnly();
