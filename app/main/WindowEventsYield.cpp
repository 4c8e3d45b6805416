#include "WindowEventsYield.h"

#ifdef __WXGTK__
#include "gtk_symbols.h"
#endif

#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include <vector>

namespace {

// The most events read from the display in one repaint; a display that
// keeps sending (the pointer moving) does not hold the wait.
constexpr std::size_t kMaxHeldEvents = 4096;

#ifdef __WXGTK__
// Reads what the display sent into the toolkit's queue: the display's
// requests to paint become regions to paint there and then, the other
// events are taken out and put back behind one another as they came, so
// the loop later handles them as if nothing had read them.
void TakeInTheDisplaysRequests()
{
    using EventGetFn = void *(*)();
    using EventPutFn = void (*)(const void *);
    using EventFreeFn = void (*)(void *);
    static const auto get = gtk_symbols::Lookup<EventGetFn>("gdk_event_get");
    static const auto put = gtk_symbols::Lookup<EventPutFn>("gdk_event_put");
    static const auto release = gtk_symbols::Lookup<EventFreeFn>("gdk_event_free");
    if (!get || !put || !release)
        return;
    std::vector<void *> held;
    while (held.size() < kMaxHeldEvents) {
        void *event = get();
        if (event == nullptr)
            break;
        held.push_back(event);
    }
    for (void *event : held) {
        put(event);
        release(event);
    }
}
#endif

} // namespace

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

void RepaintWindowsOnly()
{
#ifdef __WXGTK__
    TakeInTheDisplaysRequests();
#endif
    for (wxWindow *window : wxTopLevelWindows) {
        if (window->IsShownOnScreen())
            window->Update();
    }
}
