/*
 * Checks the mapping between tab codes and positions in both directions, and the row count
 * warnings, whose flags are used up as warnings are given.
 */
#include "MainAreaTabs.h"

#include <gtest/gtest.h>

namespace {

TEST(MainAreaTabs, CodesMapToTheirPositions)
{
    // The codes have gaps, so a position can't be computed from a code: 41 belongs to no tab.
    const int codes[] = {11, 21, 31, 51, 61};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(MainTabIndex(codes[i]), i);
        EXPECT_EQ(MainTabCode(i), codes[i]);
    }
    EXPECT_FALSE(MainTabIndex(41).has_value());
    EXPECT_FALSE(MainTabIndex(0).has_value());
}

TEST(MainAreaTabs, EachWarningOnceAboveItsLimit)
{
    struct Case {
        int tab;
        int rows;
        MainAreaWarning expected;
    };
    // One login: the cases run in order on the same flags.
    const Case cases[] = {
        {21, 30000, MainAreaWarning::None},      {21, 30001, MainAreaWarning::CallLog},
        {21, 30001, MainAreaWarning::None},      {31, 30001, MainAreaWarning::SmsLog},
        {51, 10000, MainAreaWarning::None},      {51, 10001, MainAreaWarning::CallMemo},
        {51, 99999, MainAreaWarning::None},      {11, 99999, MainAreaWarning::None},
        {61, 99999, MainAreaWarning::None},
    };
    // Each warning uses up its own flag: CallLog given at 30001 rows doesn't silence SmsLog. The
    // limit itself, 30000 or 10000, is still quiet.
    MainAreaWarningFlags flags;
    for (const Case &c : cases)
        EXPECT_EQ(TakeMainAreaWarning(c.tab, c.rows, flags), c.expected) << c.tab << " " << c.rows;
    // The next login sets the flags again.
    flags = MainAreaWarningFlags{};
    EXPECT_EQ(TakeMainAreaWarning(21, 30001, flags), MainAreaWarning::CallLog);
}

} // namespace
