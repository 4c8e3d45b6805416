#include "EventPump.h"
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
    wxGUIEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (pred() || std::chrono::steady_clock::now() >= deadline)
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
