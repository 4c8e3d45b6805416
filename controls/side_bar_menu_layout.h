// The side-bar menu's measures and colours without wx.
#pragma once

#include "flat_header_model.h"

// The bar along the menu's left edge, and where items start.
inline constexpr int kSideBarWidth = 20;
inline constexpr int kSideBarHighlightLeft = 20;
inline constexpr int kSideBarTextLeft = 30;
inline constexpr int kSideBarExtraWidth = 5;
inline constexpr int kSideBarSeparatorHeight = 8;

inline constexpr HeaderRgb kSideBarCaption{255, 255, 250};
inline constexpr HeaderRgb kSideBarTop{8, 89, 142};
inline constexpr HeaderRgb kSideBarBottom{255, 255, 255};
inline constexpr HeaderRgb kSideBarItemBack{255, 255, 250};
inline constexpr HeaderRgb kSideBarSelectedBack{236, 223, 216};
inline constexpr HeaderRgb kSideBarItemText{0, 0, 0};
inline constexpr HeaderRgb kSideBarSelectedText{0, 0, 0};

struct SideBarItemSize {
    int width = 0;
    int height = 0;
    bool operator==(const SideBarItemSize &) const = default;
};
// An item's size from its text's length in characters and the screen font's
// height and average character width; an empty text is a separator.
SideBarItemSize MeasureSideBarItem(int textCharacters, int fontHeight, int averageCharWidth);

// The bar's colour at row y of a bar `height` high (0 at the top): from the
// top colour to the bottom colour, each channel in integer steps.
HeaderRgb SideBarGradient(int y, int height);

// The separator line's colour: white less the item background.
HeaderRgb SideBarSeparatorColour();
