#include "OwnWindowKeys.h"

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
                    if (!act)
                        event.Skip();
                    else if (*act)
                        (*act)();
                });
}
