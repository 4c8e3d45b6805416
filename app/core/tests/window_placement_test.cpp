#include "WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const MonitorRects kOne{{0, 0, 1920, 1040}, {0, 0, 1920, 1040}, 1};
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
    const Case cases[] = {
        {"centred", {100, 100, 600, 400}, {0, 0, 200, 100}, kOne, {300, 250}},
        {"odd halves taken apart", {0, 0, 101, 101}, {0, 0, 51, 51}, kOne, {25, 25}},
        {"parent off the left edge", {-500, 100, 600, 400}, {0, 0, 400, 100}, kOne, {0, 250}},
        {"child larger than the screen", {0, 0, 600, 400}, {0, 0, 4000, 3000}, kOne, {0, 0}},
        {"kept inside the primary's right edge", {1700, 900, 400, 300}, {0, 0, 500, 400}, kOne, {1420, 640}},
        {"second screen holds the parent", {3000, 800, 200, 200}, {0, 0, 300, 300}, kTwo, {2900, 724}},
        {"parent on the primary with two screens", {1700, 0, 400, 200}, {0, 0, 500, 100}, kTwo, {1420, 50}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetCenteredWindowPos(c.parent, c.child, c.monitors), c.expected) << c.what;
}

} // namespace
