#include "WindowHelpers.h"

#include <wx/display.h>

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
        rects.second = {geometry.width, 0, all.GetRight() + 1 - geometry.width, all.GetBottom() + 1};
    }
    return rects;
}
