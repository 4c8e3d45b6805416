#include "EventPump.h"
#include "ModalWindows.h"
#include "gtk_symbols.h"

#include <wx/evtloop.h>
#include <wx/timer.h>

bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds limit)
{
    if (pred())
        return true;
    // A real nested loop: GTK hands pointer motion over on its frame clock,
    // which only a running loop drives.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A page script of the program that waits for its answer inside this
    // wait is no time to check: a check that runs a script on that page
    // would be handed the waiting one's answer, and it the check's.
    const int nScopesOutside = OpenLoopScopes();
    wxGUIEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (std::chrono::steady_clock::now() >= deadline || (OpenLoopScopes() <= nScopesOutside && pred()))
            loop.ScheduleExit();
        else
            // Armed again only once the check is done: a check slower than
            // the interval (a screen read on a busy machine) would otherwise
            // find the timer always due, and timers come before GTK's
            // layout and painting, which would then never run.
            check.StartOnce(10);
    });
    check.StartOnce(10);
    loop.Run();
    check.Stop();
    return pred();
}

void SyncWithDisplay()
{
    using DefaultDisplayFn = void *(*)();
    using SyncFn = void (*)(void *display);
    static const auto defaultDisplay = gtk_symbols::Lookup<DefaultDisplayFn>("gdk_display_get_default");
    static const auto sync = gtk_symbols::Lookup<SyncFn>("gdk_display_sync");
    if (defaultDisplay && sync)
        if (void *display = defaultDisplay())
            sync(display);
}
