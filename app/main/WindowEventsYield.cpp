#include "WindowEventsYield.h"

#include <wx/evtloop.h>

void YieldToWindows(long categories)
{
    // YieldFor leaves the program's own queued events alone for any filter
    // but "all".
    if (wxEventLoopBase *loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(categories);
        return;
    }
    // No loop runs yet (the program's start, or a test): a loop made for the
    // moment does the same.
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    loop.YieldFor(categories);
}
