// Keeping placed windows inside the work area of their display.
#include "work_area_fit.h"

#include <gtest/gtest.h>

namespace {

// A 1600 x 1000 screen whose bottom 40 px hold a panel, and a second one
// to its right, 1280 x 1024, with a 30 px panel on top.
const std::vector<DisplayAreas> kTwoDisplays = {
    {{0, 0, 1600, 1000}, {0, 0, 1600, 960}},
    {{1600, 0, 1280, 1024}, {1600, 30, 1280, 994}},
};

struct KeepCase {
    const char *what;
    ScreenBox window;
    ScreenBox expected;
};

TEST(WorkAreaFit, KeepInsideMovesTheWindowAsLittleAsItNeeds)
{
    const ScreenBox area{0, 0, 1600, 960};
    const KeepCase cases[] = {
        {"inside stays", {100, 200, 340, 347}, {100, 200, 340, 347}},
        {"below the bottom goes up to it", {630, 682, 340, 347}, {630, 613, 340, 347}},
        {"past the right edge comes left", {1500, 100, 340, 347}, {1260, 100, 340, 347}},
        {"above and left of the area come in", {-50, -20, 340, 347}, {0, 0, 340, 347}},
        {"the bottom-right corner exactly fits", {1260, 613, 340, 347}, {1260, 613, 340, 347}},
        {"taller than the area keeps its top on the area's", {10, 500, 200, 1200}, {10, 0, 200, 1200}},
        {"wider than the area keeps its left on the area's", {900, 10, 2000, 100}, {0, 10, 2000, 100}},
    };
    for (const KeepCase &c : cases)
        EXPECT_EQ(KeepInside(c.window, area), c.expected) << c.what;
}

TEST(WorkAreaFit, KeepInsideAnAreaThatDoesNotStartAtZero)
{
    const ScreenBox area{1600, 30, 1280, 994};
    EXPECT_EQ(KeepInside({1500, 0, 300, 200}, area), (ScreenBox{1600, 30, 300, 200}));
    EXPECT_EQ(KeepInside({2800, 1000, 300, 200}, area), (ScreenBox{2580, 824, 300, 200}));
    // No area known: the window is left where it was asked to go.
    EXPECT_EQ(KeepInside({5, 6, 7, 8}, ScreenBox{}), (ScreenBox{5, 6, 7, 8}));
}

TEST(WorkAreaFit, TheDisplayIsTheOneHoldingTheWindowsCentre)
{
    struct Case {
        const char *what;
        ScreenBox window;
        ScreenBox expected;
    };
    const Case cases[] = {
        {"on the first", {100, 100, 300, 300}, kTwoDisplays[0].workArea},
        {"mostly on the second", {1500, 100, 400, 300}, kTwoDisplays[1].workArea},
        {"below the second, nearest to it", {2000, 1500, 300, 300}, kTwoDisplays[1].workArea},
        {"left of every display, nearest to the first", {-900, 400, 300, 300}, kTwoDisplays[0].workArea},
        // The panel strip belongs to its display: the centre on it still
        // picks that display's work area.
        {"centre on the first's panel", {700, 900, 200, 150}, kTwoDisplays[0].workArea},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkAreaFor(c.window, kTwoDisplays), c.expected) << c.what;
    EXPECT_EQ(WorkAreaFor({0, 0, 10, 10}, {}), ScreenBox{});
}

TEST(WorkAreaFit, CentredOverTakesEachHalfApart)
{
    // 340 x 347 over a 272 x 230 popup in the bottom-right corner.
    EXPECT_EQ(CentredOver({1328, 730, 272, 230}, 340, 347), (ScreenBox{1294, 672, 340, 347}));
    EXPECT_EQ(CentredOver({0, 0, 101, 101}, 51, 51), (ScreenBox{25, 25, 51, 51}));
    // Then kept inside: the OK and cancel row stays on the screen.
    const ScreenBox placed = KeepInside(CentredOver({1328, 730, 272, 230}, 340, 347), kTwoDisplays[0].workArea);
    EXPECT_LE(placed.y + placed.height, 960);
    EXPECT_LE(placed.x + placed.width, 1600);
}

} // namespace
