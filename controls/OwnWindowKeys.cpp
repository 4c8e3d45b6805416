/*
 * Sets how a window treats keys and commands that would otherwise pass to its parent, and tells
 * whether GTK is handling a key press. The key handlers use wxEVT_CHAR_HOOK, which comes before
 * the focused control's own key handling, so a key they do not skip goes no further.
 * CancelOnEscape is the Enter and Escape version with an empty Enter action.
 */
#include "OwnWindowKeys.h"

#ifdef __WXGTK__
#include "gtk_symbols.h"
#endif

#include <wx/event.h>
#include <wx/window.h>

namespace {

bool IsEnter(int key)
{
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}

} // namespace

void StopEventsAtEdge(wxWindow &window)
{
    window.SetExtraStyle(window.GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
}

void IgnoreEnterAndEscape(wxWindow &window)
{
    window.Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (!IsEnter(event.GetKeyCode()) && event.GetKeyCode() != WXK_ESCAPE)
            event.Skip();
    });
}

void CancelOnEscape(wxWindow &window, std::function<void()> onEscape)
{
    OkOnEnterCancelOnEscape(window, {}, std::move(onEscape));
}

void OkOnEnterCancelOnEscape(wxWindow &window, std::function<void()> onEnter, std::function<void()> onEscape)
{
    window.Bind(wxEVT_CHAR_HOOK,
                [onEnter = std::move(onEnter), onEscape = std::move(onEscape)](wxKeyEvent &event) {
                    const std::function<void()> *act = event.GetKeyCode() == WXK_ESCAPE ? &onEscape
                                                       : IsEnter(event.GetKeyCode())    ? &onEnter
                                                                                        : nullptr;
                    // Three cases: another key has no action and goes on; Enter or Escape with an
                    // empty function is swallowed; with a function, it is run and the key is
                    // swallowed too.
                    if (!act)
                        event.Skip();
                    else if (*act)
                        (*act)();
                });
}

bool HandlingKeyPress()
{
#ifdef __WXGTK__
    using CurrentEventFn = void *(*)();
    using EventTypeFn = int (*)(const void *);
    using EventFreeFn = void (*)(void *);
    static const auto current = gtk_symbols::Lookup<CurrentEventFn>("gtk_get_current_event");
    static const auto typeOf = gtk_symbols::Lookup<EventTypeFn>("gdk_event_get_event_type");
    static const auto release = gtk_symbols::Lookup<EventFreeFn>("gdk_event_free");
    if (!current || !typeOf || !release)
        return false;
    // A copy of the event being handled, or none.
    void *event = current();
    if (event == nullptr)
        return false;
    constexpr int kKeyPress = 8;
    const bool bKey = typeOf(event) == kKeyPress;
    // The copy belongs to the caller, so it is freed here, after its type has been read.
    release(event);
    return bKey;
#else
    return false;
#endif
}
