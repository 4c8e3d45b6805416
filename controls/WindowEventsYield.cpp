#include "WindowEventsYield.h"

#ifdef __WXGTK__
#include "gtk_symbols.h"
#endif

#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <vector>

namespace {

// The most events read from the display in one repaint; a display that
// keeps sending (the pointer moving) does not hold the wait.
constexpr std::size_t kMaxHeldEvents = 4096;

#ifdef __WXGTK__
// The toolkit's own window of a top-level window of the program.
void *ToolkitWindowOf(wxWindow *window)
{
    using WidgetWindowFn = void *(*)(void *);
    static const auto widgetWindow = gtk_symbols::Lookup<WidgetWindowFn>("gtk_widget_get_window");
    wxWindow *top = window ? wxGetTopLevelParent(window) : nullptr;
    if (!widgetWindow || !top || !top->IsShownOnScreen())
        return nullptr;
    return widgetWindow(top->GetHandle());
}

using EventGetFn = void *(*)();
using EventPutFn = void (*)(const void *);
using EventFreeFn = void (*)(void *);

// The display's events a repaint took out of the toolkit's queue for the
// loop, in their order, on the window's thread only. They go back into the
// toolkit's queue once, as soon as the loop runs again, not at each repaint:
// every event put back wakes the loop (a write to its wake-up descriptor),
// and a long step repaints 25 times a second while hundreds of events wait.
class CHeldDisplayEvents {
public:
    // The events the toolkit has queued since the last look, each handed
    // to take: those it does not take are held behind the others.
    template <class Take> void TakeNew(Take &&take)
    {
        static const auto get = gtk_symbols::Lookup<EventGetFn>("gdk_event_get");
        static const auto release = gtk_symbols::Lookup<EventFreeFn>("gdk_event_free");
        if (!get || !release)
            return;
        for (std::size_t nRead = 0; nRead < kMaxHeldEvents; ++nRead) {
            void *event = get();
            if (event == nullptr)
                break;
            if (take(event))
                release(event);
            else
                Hold(event);
        }
    }
    // Drops the held events that keep refuses.
    template <class Keep> void Sift(Keep &&keep)
    {
        static const auto release = gtk_symbols::Lookup<EventFreeFn>("gdk_event_free");
        std::vector<void *> kept;
        for (void *event : m_events) {
            if (keep(event))
                kept.push_back(event);
            else if (release)
                release(event);
        }
        m_events.swap(kept);
    }

private:
    void Hold(void *event)
    {
        m_events.push_back(event);
        if (m_bGiveBackAsked)
            return;
        // Before the loop looks at the display's events again.
        using IdleAddFullFn = unsigned (*)(int priority, int (*function)(void *), void *data, void (*notify)(void *));
        static const auto idleAdd = gtk_symbols::Lookup<IdleAddFullFn>("g_idle_add_full");
        constexpr int kPriorityHigh = -100;
        if (idleAdd) {
            idleAdd(kPriorityHigh, &CHeldDisplayEvents::GiveBackFromLoop, this, nullptr);
            m_bGiveBackAsked = true;
        } else {
            GiveBack();
        }
    }
    static int GiveBackFromLoop(void *self)
    {
        auto *held = static_cast<CHeldDisplayEvents *>(self);
        held->m_bGiveBackAsked = false;
        held->GiveBack();
        return 0;
    }
    // The held events back into the toolkit's queue, before those it took
    // in since.
    void GiveBack()
    {
        static const auto get = gtk_symbols::Lookup<EventGetFn>("gdk_event_get");
        static const auto put = gtk_symbols::Lookup<EventPutFn>("gdk_event_put");
        static const auto release = gtk_symbols::Lookup<EventFreeFn>("gdk_event_free");
        if (!get || !put || !release)
            return;
        std::vector<void *> events;
        events.swap(m_events);
        while (void *event = get())
            events.push_back(event);
        for (void *event : events) {
            put(event);
            release(event);
        }
    }

    std::vector<void *> m_events;
    bool m_bGiveBackAsked = false;
};

CHeldDisplayEvents &HeldDisplayEvents()
{
    static CHeldDisplayEvents held;
    return held;
}

// Reads what the display sent into the toolkit's queue: the display's
// requests to paint become regions to paint there and then; the events of
// inputWindow (a top-level window of the toolkit's, or null) are handled;
// the other events are taken out and put back behind one another as they
// came, so the loop later handles them as if nothing had read them.
void TakeInTheDisplaysRequests(void *inputWindow)
{
    using EventWindowFn = void *(*)(const void *);
    using ToplevelFn = void *(*)(void *);
    using DoEventFn = void (*)(void *);
    static const auto windowOf = gtk_symbols::Lookup<EventWindowFn>("gdk_event_get_window");
    static const auto toplevelOf = gtk_symbols::Lookup<ToplevelFn>("gdk_window_get_toplevel");
    static const auto handle = gtk_symbols::Lookup<DoEventFn>("gtk_main_do_event");
    const bool bCanTakeInput = inputWindow && windowOf && toplevelOf && handle;
    HeldDisplayEvents().TakeNew([&](void *event) {
        void *window = bCanTakeInput ? windowOf(event) : nullptr;
        if (window && toplevelOf(window) == inputWindow) {
            handle(event);
            return true;
        }
        return false;
    });
}

// GdkEventType values that start an input: a button's press (single,
// double, triple), a key's press and the wheel.
bool StartsInput(int type)
{
    constexpr int kButtonPress = 4;
    constexpr int kTripleButtonPress = 6;
    constexpr int kKeyPress = 8;
    constexpr int kScroll = 31;
    return (type >= kButtonPress && type <= kTripleButtonPress) || type == kKeyPress || type == kScroll;
}
#endif

} // namespace

void DropHeldInput()
{
#ifdef __WXGTK__
    using EventTypeFn = int (*)(const void *);
    static const auto typeOf = gtk_symbols::Lookup<EventTypeFn>("gdk_event_get_event_type");
    if (!typeOf)
        return;
    const auto keep = [](void *event) { return !StartsInput(typeOf(event)); };
    HeldDisplayEvents().TakeNew([&](void *event) { return !keep(event); });
    HeldDisplayEvents().Sift(keep);
#endif
}

void RepaintWindowsOnly(wxWindow *takesInput)
{
#ifdef __WXGTK__
    TakeInTheDisplaysRequests(ToolkitWindowOf(takesInput));
#else
    (void)takesInput;
#endif
    for (wxWindow *window : wxTopLevelWindows) {
        if (window->IsShownOnScreen())
            window->Update();
    }
}

void CPaintPace::operator()()
{
    // Work on a thread of its own may call it too: it reads nothing there.
    if (wxIsMainThread() && std::chrono::steady_clock::now() - m_last >= kInterval)
        Now();
}

void CPaintPace::Now()
{
    // One repaint at a time, whichever pace asked for it: a paint handler
    // that reads the data file calls the main window's pace from inside the
    // repaint of another's (a library's, a road's own).
    static bool s_bRepainting = false;
    if (s_bRepainting || !wxIsMainThread())
        return;
    struct Inside {
        bool &flag;
        explicit Inside(bool &f) : flag(f) { flag = true; }
        ~Inside() { flag = false; }
    } inside(s_bRepainting);
    RepaintWindowsOnly(m_takesInput ? m_takesInput() : nullptr);
    m_last = std::chrono::steady_clock::now();
}
