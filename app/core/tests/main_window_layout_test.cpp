/*
 * Pins the main window's geometry to exact pixels: the full layout at one size, the same layout
 * with the device area hidden, and the resize grip with the minimum widths. Rectangles are left,
 * top, width and height.
 */
#include "MainWindowLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindowLayout, DesignedPositions)
{
    const MainWindowLayout l = ComputeMainWindowLayout(true, 637, 610, 60);
    EXPECT_EQ(l.deviceArea, (LayoutRect{0, 0, 170, 610}));
    EXPECT_EQ(l.help, (LayoutRect{420, 2, 55, 20}));
    EXPECT_EQ(l.options, (LayoutRect{475, 2, 40, 20}));
    EXPECT_EQ(l.logout, (LayoutRect{515, 2, 56, 20}));
    EXPECT_EQ(l.miniMode, (LayoutRect{571, 2, 20, 20}));
    EXPECT_EQ(l.minimise, (LayoutRect{591, 2, 20, 20}));
    EXPECT_EQ(l.close, (LayoutRect{611, 2, 20, 20}));
    // The stack has no gap here: 24 + 502 = 526 is the top of the notice panel, which ends at 586,
    // above the status row at 590.
    EXPECT_EQ(l.mainArea, (LayoutRect{215, 24, 421, 502}));
    EXPECT_EQ(l.dialPadButton, (LayoutRect{169, 88, 46, 71}));
    EXPECT_EQ(l.messagePanelButton, (LayoutRect{169, 159, 46, 70}));
    EXPECT_EQ(l.noticePanel, (LayoutRect{215, 526, 420, 60}));
    EXPECT_EQ(l.connectStatus, (LayoutRect{215, 590, 21, 16}));
    EXPECT_EQ(l.statusText, (LayoutRect{236, 592, 250, 14}));
    EXPECT_EQ(l.customerCentre, (LayoutRect{486, 590, 132, 16}));
    EXPECT_EQ(l.shape, (LayoutRect{0, 0, 637, 610}));
}

TEST(MainWindowLayout, HidingTheDeviceAreaOnlyCutsTheShape)
{
    const MainWindowLayout shown = ComputeMainWindowLayout(true, 700, 650, 0);
    const MainWindowLayout hidden = ComputeMainWindowLayout(false, 700, 650, 0);
    // The hidden area keeps its height but has no width, and the shape starts at 170 with 700 -
    // 170 = 530 left. The other parts must not move.
    EXPECT_EQ(hidden.deviceArea, (LayoutRect{170, 0, 0, 650}));
    EXPECT_EQ(hidden.shape, (LayoutRect{170, 0, 530, 650}));
    EXPECT_EQ(hidden.mainArea, shown.mainArea);
    EXPECT_EQ(hidden.close, shown.close);
    EXPECT_EQ(hidden.noticePanel, (LayoutRect{215, 626, 483, 0}));
}

TEST(MainWindowLayout, GripAndMinimumWidth)
{
    struct Case {
        int x, y;
        bool inGrip;
    };
    // The grip is the last 19 pixels both ways: 637 - 19 = 618 and 610 - 19 = 591 are inside.
    const Case cases[] = {{636, 609, true}, {618, 591, true}, {617, 600, false}, {600, 590, false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsInResizeGrip(c.x, c.y, 637, 610), c.inGrip) << c.x << "," << c.y;
    EXPECT_EQ(MainWindowMinWidth(true), 637);
    EXPECT_EQ(MainWindowMinWidth(false), 467);
}

} // namespace
