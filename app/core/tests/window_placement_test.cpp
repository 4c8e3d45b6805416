/*
 * Table-driven checks of two window-placing functions, one centring a child over its parent, the
 * other centring a window beside the main window's left strip. Each row brings its own monitor
 * set, and the expected points also pin the clamping to a screen.
 */
#include "WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const MonitorRects kOne{{0, 0, 1920, 1040}, {0, 0, 1920, 1040}, 1};
// The second screen spans x 1920 to 3200 and is 16 pixels shorter than the primary, so clamping
// against the wrong one changes the result.
const MonitorRects kTwo{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}, 2};

TEST(WindowPlacement, CentredAndKeptOnScreen)
{
    struct Case {
        const char *what;
        LayoutRect parent;
        LayoutRect child;
        const MonitorRects &monitors;
        LayoutPoint expected;
    };
    // On the second screen x is 3000 + 100 - 150 = 2950, pulled back to 3200 - 300 = 2900. An
    // oversized child keeps its top left corner visible at 0, 0.
    const Case cases[] = {
        {"centred", {100, 100, 600, 400}, {0, 0, 200, 100}, kOne, {300, 250}},
        {"odd halves taken apart", {0, 0, 101, 101}, {0, 0, 51, 51}, kOne, {25, 25}},
        {"parent off the left edge", {-500, 100, 600, 400}, {0, 0, 400, 100}, kOne, {0, 250}},
        {"child larger than the screen", {0, 0, 600, 400}, {0, 0, 4000, 3000}, kOne, {0, 0}},
        {"kept inside the primary's right edge", {1700, 900, 400, 300}, {0, 0, 500, 400}, kOne, {1420, 640}},
        {"second screen holds the parent", {3000, 800, 200, 200}, {0, 0, 300, 300}, kTwo, {2900, 724}},
        {"parent on the primary with two screens", {1700, 0, 400, 200}, {0, 0, 500, 100}, kTwo, {1420, 50}},
    };
    // EXPECT_EQ does not stop the test, so one run reports every failing row by its label.
    for (const Case &c : cases)
        EXPECT_EQ(GetCenteredWindowPos(c.parent, c.child, c.monitors), c.expected) << c.what;
}

// Centred over the main window less its left 180 pixels, each size halved
// on its own (the first two: a window opened at 440 x 543 over a main window
// of 637 x 610, and the same window of 440 x 600 brought forward).
TEST(WindowPlacement, TranscriptWindowCentredRightOfTheDeviceArea)
{
    struct Case {
        const char *what;
        LayoutRect mainWindow;
        int width, height;
        const MonitorRects &monitors;
        LayoutPoint expected;
    };
    // For "opened", x is 180 + 457 / 2 - 440 / 2 = 188 and y is 305 - 271 = 34; halving the height
    // difference instead would give 33.
    const Case cases[] = {
        {"opened", {0, 0, 637, 610}, 440, 543, kOne, {188, 34}},
        {"brought forward at its own size", {0, 0, 637, 610}, 440, 600, kOne, {188, 5}},
        {"odd widths halved apart", {10, 20, 638, 611}, 441, 543, kOne, {199, 54}},
        {"main window off the left edge", {-300, 100, 637, 610}, 440, 543, kOne, {0, 134}},
        {"kept inside the primary's right and bottom", {1500, 600, 637, 610}, 440, 543, kOne, {1480, 497}},
        {"on the second screen", {2000, 0, 637, 610}, 440, 543, kTwo, {2188, 34}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TranscriptWindowPos(c.mainWindow, c.width, c.height, c.monitors), c.expected) << c.what;
}

} // namespace
