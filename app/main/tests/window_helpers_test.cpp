#include "WindowHelpers.h"

#include <gtest/gtest.h>

namespace {

// The tests' own display has one screen of 1280 x 1024 and no panels.
TEST(WindowHelpers, OneScreenIsThePrimaryTwice)
{
    const MonitorRects r = GetMonitorRects();
    EXPECT_EQ(r.nMonitorCount, 1);
    EXPECT_EQ(r.primary, (LayoutRect{0, 0, 1280, 1024}));
    EXPECT_EQ(r.second, r.primary);
    EXPECT_EQ(GetCenteredWindowPos({1100, 900, 300, 200}, {0, 0, 400, 300}, r), (LayoutPoint{880, 724}));
}

} // namespace
