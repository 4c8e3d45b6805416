/*
 * Computes the mini bar's position, drag and sliding from plain numbers. MiniBarWatch decides when
 * a slide starts and whether the bar must first go to the top; SlideMiniBar then gives one step
 * per call, from the current top and pointer height, until it reports a stop.
 */
#include "MiniBarPlacement.h"

MiniBarPoint RestoreMiniBarPos(std::optional<int> left, std::optional<int> top, const MiniBarScreens &screens)
{
    const int storedLeft = left.value_or(-1);
    const int storedTop = top.value_or(-1);
    // -1 counts as not stored for either value. The -1000 start then fails the visibility test
    // below, so the bar is centred: on a primary screen 1920 wide, x = (1920 - 654) / 2 = 633,
    // with y raised to 0.
    MiniBarPoint p{-1000, -1000};
    if (storedLeft != -1 && storedTop != -1)
        p = {storedLeft, storedTop < 0 ? 0 : storedTop};
    if (screens.nVirtualWidth < p.x + kMiniBarWidth)
        p.x = screens.nVirtualWidth - kMiniBarWidth;
    const int screenWidth = screens.nMonitors > 1 ? screens.nVirtualWidth : screens.nPrimaryWidth;
    if (p.x + kMiniBarWidth < 2 || p.x > screenWidth - 2)
        p.x = (screens.nPrimaryWidth - kMiniBarWidth) / 2;
    if (p.y < 0)
        p.y = 0;
    return p;
}

std::optional<int> DragMiniBarLeft(int nLeft, int dx, int nVirtualWidth)
{
    const int newLeft = nLeft + dx;
    // The right edge may touch the screen's edge: with a width of 1920 the largest left is 1266.
    if (newLeft > 0 && newLeft + kMiniBarWidth <= nVirtualWidth)
        return newLeft;
    return std::nullopt;
}

MiniBarWatch::Result MiniBarWatch::Tick(const MiniBarRect &bar, int px, int py, bool bMiniMode)
{
    const int height = bar.bottom - bar.top;
    Result r;
    // A bar resting at the top slides away once the pointer is below it; a bar above the top
    // slides back once the pointer is within its height. Both happen only in mini mode.
    if (bar.top == 0 && py > bar.bottom) {
        r.bStartSlide = bMiniMode;
    } else if (bar.top < 0 && py <= height) {
        r.bStartSlide = bMiniMode;
    } else {
        const bool inside = px >= bar.left && px < bar.right && py >= bar.top && py < bar.bottom;
        if (inside)
            m_nCounter = 0;
        else if (py <= 2)
            ++m_nCounter;
        // One tick with the pointer at the top edge, outside the bar, is enough.
        if (m_nCounter >= 1) {
            r.bStartSlide = true;
            r.bMoveToTop = bar.top > 0;
        }
    }
    if (r.bStartSlide)
        m_nCounter = 0;
    return r;
}

MiniBarSlideStep SlideMiniBar(int nTop, int nHeight, int py, bool bHidden)
{
    MiniBarSlideStep step;
    if (py <= 1) {
        if (nTop >= 0) {
            step.bStop = true;
        } else {
            step.bShow = bHidden;
            step.newTop = nTop + kMiniBarSlideStep;
        }
    } else if (py > nHeight) {
        // With height 37 a bar at top 0 reaches -38 after 19 steps, and the next call stops and
        // hides it. A pointer between 2 and nHeight gives an empty step, so the bar waits.
        if (nTop <= -nHeight) {
            step.bStop = true;
            step.bHide = true;
        } else {
            step.newTop = nTop - kMiniBarSlideStep;
        }
    }
    return step;
}
