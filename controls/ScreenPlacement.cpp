/*
 * Converts wx rectangles to plain boxes and back: each placement reads the displays afresh, picks
 * a work area for the wanted box and moves the window to the fitted corner.
 */
#include "ScreenPlacement.h"

#include <wx/display.h>
#include <wx/window.h>

namespace {

ScreenBox Box(const wxRect &r)
{
    return {r.x, r.y, r.width, r.height};
}

} // namespace

std::vector<DisplayAreas> CurrentDisplays()
{
    std::vector<DisplayAreas> displays;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxDisplay display(i);
        displays.push_back({Box(display.GetGeometry()), Box(display.GetClientArea())});
    }
    return displays;
}

wxPoint OnScreenPosition(const wxPoint &at, const wxSize &size)
{
    const ScreenBox window{at.x, at.y, size.x, size.y};
    const ScreenBox kept = KeepInside(window, WorkAreaFor(window, CurrentDisplays()));
    // Only the corner is passed on, so fitting never resizes the window.
    return {kept.x, kept.y};
}

void MoveOnScreen(wxWindow &window, const wxPoint &at)
{
    window.Move(OnScreenPosition(at, window.GetSize()));
}

void CentreOverOnScreen(wxWindow &window, const wxRect &over)
{
    const wxSize size = window.GetSize();
    // Centred first, fitted second, so the window may end off centre near a display's edge.
    const ScreenBox centred = CentredOver(Box(over), size.x, size.y);
    MoveOnScreen(window, {centred.x, centred.y});
}
