// The stall watchdog as a state machine driven by ticks.
#include "StallWatchdog.h"

#include <gtest/gtest.h>

namespace {

TEST(StallWatchdog, TwoSilentTicksAreAStall)
{
    CStallWatchdog w;
    EXPECT_FALSE(w.Tick()); // stopped: nothing
    w.Start();
    EXPECT_FALSE(w.Tick());
    EXPECT_TRUE(w.Tick());
    EXPECT_FALSE(w.Tick()); // counting starts again
    w.NoteRead();
    EXPECT_FALSE(w.Tick());
    w.NoteRead();
    EXPECT_FALSE(w.Tick());
    EXPECT_TRUE(w.Tick());
}

TEST(StallWatchdog, FifthStallGivesUp)
{
    CStallWatchdog w;
    w.Start();
    for (int i = 1; i <= CStallWatchdog::kMaxRestarts; ++i) {
        EXPECT_EQ(w.NoteStall(), CStallWatchdog::StallDecision::Restart);
        EXPECT_EQ(w.RestartCount(), i);
    }
    EXPECT_EQ(w.NoteStall(), CStallWatchdog::StallDecision::GiveUp);
    EXPECT_FALSE(w.IsRunning());
    EXPECT_FALSE(w.Tick());
}

} // namespace
