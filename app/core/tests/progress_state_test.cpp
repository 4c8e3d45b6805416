/*
 * Drives CProgressState through a table of totals, positions and steps and checks the position,
 * the bar in thousandths of the total and the count text, then checks that Reset clears what a
 * first run left.
 */
#include "ProgressState.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressState, PositionsBarAndText)
{
    struct Case {
        int total;
        int pos;
        bool clamp;
        int steps;
        int expectedPos;
        int expectedBar;
        const char *expectedText;
    };
    // One step from 0 of 3 gives bar 1 * 1000 / 3, in whole numbers 333. A total of zero or less
    // gives position 0 and no text, whatever was set.
    const Case cases[] = {
        {100, 150, true, 0, 100, 1000, "100 / 100 (100.0%)"},
        {100, 150, false, 0, 150, 1500, "150 / 100 (150.0%)"},
        {3, 0, true, 1, 1, 333, "1 / 3 (33.3%)"},
        {3, 3, true, 1, 3, 1000, "3 / 3 (100.0%)"},
        {100, 5, true, 0, 5, 50, "5 / 100 (5.0%)"},
        {0, 5, true, 1, 0, 0, ""},
        {-1, 5, false, 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        CProgressState s;
        s.SetTotal(c.total);
        s.SetPos(c.pos, c.clamp);
        for (int i = 0; i < c.steps; ++i)
            s.StepIt();
        EXPECT_EQ(s.Pos(), c.expectedPos) << c.total << " " << c.pos;
        EXPECT_EQ(s.BarPos(), c.expectedBar) << c.total << " " << c.pos;
        EXPECT_EQ(s.CountText(), c.expectedText) << c.total << " " << c.pos;
    }
}

TEST(ProgressState, ASecondRunStartsFromZero)
{
    CProgressState s;
    s.SetTotal(10);
    s.SetPos(7, true);
    s.Reset();
    s.SetTotal(10);
    EXPECT_EQ(s.Pos(), 0);
    EXPECT_EQ(s.CountText(), "0 / 10 (0.0%)");
}

} // namespace
