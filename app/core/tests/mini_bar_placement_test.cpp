/*
 * Drives the mini bar's placement rules without a window: where a stored position is restored, how
 * far a drag may go, when a slide starts, and how it proceeds tick by tick. The slide function is
 * handed the top and hidden flag on each call, so the test carries them from one tick to the next
 * as its caller must.
 */
#include "MiniBarPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(MiniBarPlacement, RestoredPlaceStaysOnTheScreens)
{
    struct Case {
        const char *name;
        std::optional<int> left;
        std::optional<int> top;
        MiniBarScreens screens;
        MiniBarPoint expected;
    };
    const MiniBarScreens one{1920, 1920, 1};
    const MiniBarScreens two{3840, 1920, 2};
    // The sides are treated differently: a left of 5000 is pulled back to 1920 - 654 = 1266, but
    // -700 is centred at 633 instead of being moved to 0.
    const Case cases[] = {
        {"first use centres at the top", std::nullopt, std::nullopt, one, {(1920 - 654) / 2, 0}},
        {"only one value stored", 100, std::nullopt, one, {(1920 - 654) / 2, 0}},
        {"stored place kept", 300, 40, one, {300, 40}},
        {"negative top goes to 0", 300, -38, one, {300, 0}},
        {"beyond the right edge pulled back", 5000, 0, one, {1920 - 654, 0}},
        {"second screen kept", 2500, 0, two, {2500, 0}},
        {"far left centred", -700, 0, one, {(1920 - 654) / 2, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RestoreMiniBarPos(c.left, c.top, c.screens), c.expected) << c.name;
}

TEST(MiniBarPlacement, DragKeepsTheBarInsideTheVirtualScreen)
{
    // A refused move answers nullopt, not a clamped value. Left 0 is already refused while 1
    // passes; on the right 1266 is the last place allowed.
    EXPECT_EQ(DragMiniBarLeft(100, 50, 1920), 150);
    EXPECT_EQ(DragMiniBarLeft(100, -100, 1920), std::nullopt);
    EXPECT_EQ(DragMiniBarLeft(100, -99, 1920), 1);
    EXPECT_EQ(DragMiniBarLeft(1266, 0, 1920), 1266);
    EXPECT_EQ(DragMiniBarLeft(1266, 1, 1920), std::nullopt);
}

TEST(MiniBarPlacement, WatchStartsTheSlideAsThePointerLeavesOrTouchesTheTop)
{
    // Left, top, right and bottom: 300 + 654 = 954. The hidden bar's bottom is -1, so no row of it
    // is on the screen.
    const MiniBarRect docked{300, 0, 954, 37};
    const MiniBarRect hidden{300, -38, 954, -1};
    const MiniBarRect lowered{300, 50, 954, 87};
    struct Case {
        const char *name;
        MiniBarRect bar;
        int px, py;
        bool miniMode;
        bool slide, toTop;
    };
    const Case cases[] = {
        {"pointer below the docked bar", docked, 400, 200, true, true, false},
        {"not in mini mode", docked, 400, 200, false, false, false},
        {"pointer on the docked bar", docked, 400, 10, true, false, false},
        {"top edge touched above the hidden bar", hidden, 400, 0, true, true, false},
        {"lowered bar, pointer at the top edge", lowered, 100, 1, true, true, true},
        {"lowered bar, pointer elsewhere", lowered, 100, 300, true, false, false},
    };
    for (const Case &c : cases) {
        // A new watch for each row, so no state passes from one case to the next.
        MiniBarWatch watch;
        const auto r = watch.Tick(c.bar, c.px, c.py, c.miniMode);
        EXPECT_EQ(r.bStartSlide, c.slide) << c.name;
        EXPECT_EQ(r.bMoveToTop, c.toTop) << c.name;
    }
}

TEST(MiniBarPlacement, SlideGoesUpToMinus38ThenHidesAndComesBackDown)
{
    int top = 0;
    bool hidden = false;
    int steps = 0;
    // The bound ends the test if the slide never reports a stop.
    for (; steps < 100; ++steps) {
        const auto s = SlideMiniBar(top, kMiniBarHeight, 500, hidden);
        // The stop tick leaves before newTop is read, so the -38 checked below was reached by an
        // earlier tick.
        if (s.bStop) {
            hidden = s.bHide;
            break;
        }
        if (s.newTop)
            top = *s.newTop;
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(top, -38);
    for (steps = 0; steps < 100; ++steps) {
        const auto s = SlideMiniBar(top, kMiniBarHeight, 0, hidden);
        if (s.bStop)
            break;
        // Tested apart from newTop, since one tick may both show the bar and move it.
        if (s.bShow)
            hidden = false;
        if (s.newTop)
            top = *s.newTop;
    }
    EXPECT_FALSE(hidden);
    EXPECT_EQ(top, 0);
    // The pointer on the bar: nothing this tick.
    const auto idle = SlideMiniBar(-10, kMiniBarHeight, 20, false);
    EXPECT_FALSE(idle.bStop);
    EXPECT_FALSE(idle.newTop.has_value());
}

} // namespace
