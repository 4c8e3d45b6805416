// Keeping a window that the program places inside the work area of the
// display it is on (the screen less its panels and docks), whichever way the
// window was placed: centred over another, at a stored or computed corner,
// stacked from a corner.
#pragma once

#include <vector>

struct ScreenBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenBox &) const = default;
};

struct DisplayAreas {
    ScreenBox geometry; // the whole display
    ScreenBox workArea; // what windows may cover
};

// The work area of the display whose screen holds the window's centre; when
// none does, that of the display nearest to the centre; an empty box when
// there is no display.
ScreenBox WorkAreaFor(const ScreenBox &window, const std::vector<DisplayAreas> &displays);

// The window moved as little as it needs to lie inside the area, its size
// unchanged. A window wider or taller than the area keeps its left or top
// edge on the area's, so that its caption and first controls stay reachable.
ScreenBox KeepInside(const ScreenBox &window, const ScreenBox &area);

// A window of the given size centred over `over` (each half taken apart, as
// integer halves).
ScreenBox CentredOver(const ScreenBox &over, int width, int height);
