/*
 * Tests the stopwatch with a counter moved by hand, so elapsed times are exact. Time adds up over
 * the periods between Start and Stop, and Reset clears the sum without changing whether the timer
 * runs.
 */
#include "foundation/timing/Timer.h"

#include <gtest/gtest.h>

#include "foundation/timing/FakeCounter.h"

namespace {

TEST(TimerTest, CountsOnlyWhileRunning) {
    TimingTest::FakeCounter clock;
    Timing::Timer timer;
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(timer.GetTime(), 0.0);
    timer.Start();
    clock.AdvanceSeconds(1.5);
    EXPECT_DOUBLE_EQ(timer.GetTime(), 1.5);
    EXPECT_EQ(timer.GetTicks(), 1500);
    timer.Stop();
    clock.AdvanceSeconds(2.0);  // stopped: not counted
    EXPECT_DOUBLE_EQ(timer.GetTime(), 1.5);
    timer.Start();
    clock.AdvanceSeconds(0.25);
    // 1.5 s from the first run plus 0.25 s from the second; the 2 s between them are left out.
    EXPECT_DOUBLE_EQ(timer.GetTime(), 1.75);
    EXPECT_EQ(timer.GetTicks(), 1750);
}

TEST(TimerTest, ResetKeepsARunningTimerRunningFromZero) {
    TimingTest::FakeCounter clock;
    Timing::Timer timer;
    timer.Start();
    clock.AdvanceSeconds(3.0);
    timer.Reset();
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(timer.GetTime(), 0.0);
    clock.AdvanceSeconds(0.5);
    EXPECT_DOUBLE_EQ(timer.GetTime(), 0.5);

    // The same reset on a stopped timer must not start it.
    timer.Stop();
    timer.Reset();
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(timer.GetTime(), 0.0);
}

} // namespace

namespace {

TEST(TimerTest, StartingARunningTimerChangesNothing) {
    TimingTest::FakeCounter clock;
    Timing::Timer timer;
    timer.Start();
    clock.AdvanceSeconds(1.0);
    timer.Start();
    // Had the second Start() taken a new starting point, the first second would be lost.
    EXPECT_DOUBLE_EQ(timer.GetTime(), 1.0);
}

} // namespace
