// While a long operation holds the main thread, the windows still handle
// what the system sends them of some kinds of events (wxEVT_CATEGORY_UI for
// painting, with wxEVT_CATEGORY_USER_INPUT for the clicks). The program's
// own queued events, timers and sockets wait in wx's queue meanwhile, so no
// handler of the program runs in the middle of the operation.
#pragma once

void YieldToWindows(long categories);
