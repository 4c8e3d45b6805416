/*
 * Computes the side-bar menu's item sizes and colours from plain numbers.
 */
#include "side_bar_menu_layout.h"

SideBarItemSize MeasureSideBarItem(int textCharacters, int fontHeight, int averageCharWidth)
{
    SideBarItemSize size;
    size.height = textCharacters == 0 ? kSideBarSeparatorHeight : fontHeight + 5;
    size.width = kSideBarExtraWidth + textCharacters * averageCharWidth;
    return size;
}

HeaderRgb SideBarGradient(int y, int height)
{
    if (height <= 0)
        return kSideBarTop;
    const auto channel = [&](int top, int bottom) {
        // Multiplying before dividing keeps the small steps: red at row 50 of 100 is 8 + 247 * 50
        // / 100 = 131. A channel may also fall, as the difference is signed.
        return static_cast<unsigned char>(top + (bottom - top) * y / height);
    };
    return {channel(kSideBarTop.r, kSideBarBottom.r), channel(kSideBarTop.g, kSideBarBottom.g),
            channel(kSideBarTop.b, kSideBarBottom.b)};
}

HeaderRgb SideBarSeparatorColour()
{
    return {static_cast<unsigned char>(255 - kSideBarItemBack.r), static_cast<unsigned char>(255 - kSideBarItemBack.g),
            static_cast<unsigned char>(255 - kSideBarItemBack.b)};
}
