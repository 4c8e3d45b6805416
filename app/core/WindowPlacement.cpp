/*
 * Centres a window over its parent, then shifts the corner so that the window fits the screen
 * holding the parent's corner.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace {

bool Contains(const LayoutRect &r, LayoutPoint p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

} // namespace

LayoutPoint KeepOnScreen(LayoutPoint candidate, LayoutPoint reference, int childWidth, int childHeight,
                         const MonitorRects &monitors)
{
    // A reference outside the second screen falls back to the primary one.
    const LayoutRect &test = monitors.nMonitorCount > 1 ? monitors.second : monitors.primary;
    const LayoutRect &bounds = Contains(test, reference) ? test : monitors.primary;
    LayoutPoint p = candidate;
    p.x = std::min(p.x, bounds.x + bounds.width - childWidth);
    p.y = std::min(p.y, bounds.y + bounds.height - childHeight);
    // Applied after the right and bottom limits, so a window larger than the screen starts at 0
    // and keeps its top-left corner visible.
    p.x = std::max(p.x, 0);
    p.y = std::max(p.y, 0);
    return p;
}

LayoutPoint GetCenteredWindowPos(const LayoutRect &parent, const LayoutRect &child, const MonitorRects &monitors)
{
    const LayoutPoint candidate{parent.x + parent.width / 2 - child.width / 2,
                                parent.y + parent.height / 2 - child.height / 2};
    return KeepOnScreen(candidate, {parent.x, parent.y}, child.width, child.height, monitors);
}

LayoutPoint TranscriptWindowPos(const LayoutRect &mainWindow, int width, int height, const MonitorRects &monitors)
{
    constexpr int kLeftCut = 180;
    // With the main window at x 100 and 1000 wide, the area starts at 280 and is 820 wide; a 400
    // wide window lands at 280 + 410 - 200 = 490.
    const LayoutRect over{mainWindow.x + kLeftCut, mainWindow.y, mainWindow.width - kLeftCut, mainWindow.height};
    return GetCenteredWindowPos(over, {0, 0, width, height}, monitors);
}
