/*
 * Measures the screens afresh at each call, and separately binds paint and drag handlers to a
 * child surface. Those handlers keep raw pointers, so the main window must outlive the surface.
 */
#include "WindowHelpers.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/window.h>

MonitorRects GetMonitorRects()
{
    MonitorRects rects;
    const wxDisplay primary(0u);
    const wxRect geometry = primary.GetGeometry();
    rects.primary = {0, 0, geometry.width, primary.GetClientArea().height};
    rects.second = rects.primary;
    rects.nMonitorCount = static_cast<int>(wxDisplay::GetCount());
    if (rects.nMonitorCount > 1) {
        wxRect all;
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
            all.Union(wxDisplay(i).GetGeometry());
        // GetRight and GetBottom are inclusive, hence the +1. Two 1920x1080 screens side by side
        // give a right edge of 3839, so the second becomes {1920, 0, 1920, 1080}.
        rects.second = {geometry.width, 0, all.GetRight() + 1 - geometry.width, all.GetBottom() + 1};
    }
    return rects;
}

void MakeSolidDragSurface(wxWindow *surface, wxWindow *mainWindow, const wxColour &colour)
{
    // wxAutoBufferedPaintDC requires this style.
    surface->SetBackgroundStyle(wxBG_STYLE_PAINT);
    surface->Bind(wxEVT_PAINT, [surface, colour](wxPaintEvent &) {
        wxAutoBufferedPaintDC dc(surface);
        const wxSize size = surface->GetClientSize();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(0, 0, size.x, size.y);
    });
    surface->Bind(wxEVT_LEFT_DOWN, [surface, mainWindow](wxMouseEvent &event) {
        wxMouseEvent forwarded(event);
        // The press moves into the main window's coordinates: at (10, 5) on a surface placed at
        // (0, 40), it arrives as (10, 45).
        forwarded.SetPosition(mainWindow->ScreenToClient(surface->ClientToScreen(event.GetPosition())));
        forwarded.SetEventObject(mainWindow);
        mainWindow->GetEventHandler()->ProcessEvent(forwarded);
    });
}
