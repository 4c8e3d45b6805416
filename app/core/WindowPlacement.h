// Placing pop-up windows so that they stay on the screen. The program knows a
// primary screen and at most a second one to its right; any other
// arrangement is treated as the primary screen alone.
#pragma once

#include "MainWindowLayout.h"

struct LayoutPoint {
    int x = 0;
    int y = 0;
    bool operator==(const LayoutPoint &) const = default;
};

struct MonitorRects {
    // (0, 0, primary width, the height a maximised window gets).
    LayoutRect primary;
    // From the primary screen's right edge to the virtual screen's right and
    // bottom edges; a copy of primary with one monitor.
    LayoutRect second;
    int nMonitorCount = 1;
};

// The top-left corner that centres child over parent, kept on the screen.
LayoutPoint GetCenteredWindowPos(const LayoutRect &parent, const LayoutRect &child, const MonitorRects &monitors);

// The transcript window's corner: a window of width x height centred over the
// main window less its left 180 pixels (the device area and a margin), so
// that it covers the lists beside them, kept on the screen.
LayoutPoint TranscriptWindowPos(const LayoutRect &mainWindow, int width, int height, const MonitorRects &monitors);

// The corner candidate moved so that a window of childSize stays on the
// screen that holds reference (the second screen only when there is one and
// it holds reference), never left of or above 0.
LayoutPoint KeepOnScreen(LayoutPoint candidate, LayoutPoint reference, int childWidth, int childHeight,
                         const MonitorRects &monitors);
