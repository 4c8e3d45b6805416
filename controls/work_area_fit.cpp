/*
 * Pure arithmetic on boxes: it picks a window's display, shifts a box into an area or centres one
 * over another. Callers get a new box and must apply it themselves. Displays are matched by their
 * whole geometry, so a centre lying over a panel still finds its own display.
 */
#include "work_area_fit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool Holds(const ScreenBox &box, int x, int y)
{
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

// Squared distance from a point to a box (0 inside); 64-bit against huge
// coordinates.
std::int64_t DistanceSquared(const ScreenBox &box, int x, int y)
{
    // The last covered column is x + width - 1, so for a box from 0 of width 100 the point 100 is
    // 1 away.
    const std::int64_t dx = x < box.x ? box.x - x : (x >= box.x + box.width ? x - (box.x + box.width - 1) : 0);
    const std::int64_t dy = y < box.y ? box.y - y : (y >= box.y + box.height ? y - (box.y + box.height - 1) : 0);
    return dx * dx + dy * dy;
}

int KeepSpanInside(int start, int length, int areaStart, int areaLength)
{
    const int last = areaStart + areaLength - length; // the highest start that still fits
    // The outer max must win: in an area from 0 of length 100, length 30 at 90 moves to 70, while
    // length 120 has last = -20 and starts at 0.
    return std::max(areaStart, std::min(start, last));
}

} // namespace

ScreenBox WorkAreaFor(const ScreenBox &window, const std::vector<DisplayAreas> &displays)
{
    const int cx = window.x + window.width / 2;
    const int cy = window.y + window.height / 2;
    const DisplayAreas *best = nullptr;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const DisplayAreas &d : displays) {
        if (Holds(d.geometry, cx, cy))
            return d.workArea;
        const std::int64_t distance = DistanceSquared(d.geometry, cx, cy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &d;
        }
    }
    return best ? best->workArea : ScreenBox{};
}

ScreenBox KeepInside(const ScreenBox &window, const ScreenBox &area)
{
    if (area.width <= 0 || area.height <= 0)
        return window;
    ScreenBox out = window;
    out.x = KeepSpanInside(window.x, window.width, area.x, area.width);
    out.y = KeepSpanInside(window.y, window.height, area.y, area.height);
    return out;
}

ScreenBox CentredOver(const ScreenBox &over, int width, int height)
{
    return {over.x + over.width / 2 - width / 2, over.y + over.height / 2 - height / 2, width, height};
}
