#include "MemoWindowPlacement.h"

#include "WindowPlacement.h"

#include <wx/display.h>

wxRect WorkArea() { return wxDisplay(0u).GetClientArea(); }

wxPoint CenteredOnScreen(const wxRect &over, const wxSize &size)
{
    const wxRect area = WorkArea();
    MonitorRects monitors;
    monitors.primary = {0, 0, area.GetRight() + 1, area.GetBottom() + 1};
    monitors.second = monitors.primary;
    const LayoutPoint at =
        GetCenteredWindowPos({over.x, over.y, over.width, over.height}, {0, 0, size.x, size.y}, monitors);
    return {at.x, at.y};
}
