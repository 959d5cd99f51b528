/*
 * Drives the frame timer with a counter moved by hand, so frame lengths are exact and no test
 * sleeps. The usual path is StartTime, then AdvanceSeconds, then UpdateTimePolling, which takes
 * the new time for the frame; the getters report that stored state. Later tests cover tick
 * overflow, restarting and the instance pointer kept for each thread.
 */
#include "foundation/timing/FrameSyncTimer.h"

#include <gtest/gtest.h>

#include "foundation/core/Ptr.h"
#include "foundation/timing/FakeCounter.h"
#include "platform/Thread.h"

namespace {

TEST(FrameSyncTimerTest, FirstFrameIsANominalSixtiethOfASecond) {
    TimingTest::FakeCounter clock;
    Ptr<FrameSync::FrameSyncTimer> timer = FrameSync::FrameSyncTimer::Create();
    clock.AdvanceSeconds(5.0);  // time before start does not count
    timer->StartTime();
    EXPECT_TRUE(timer->IsTimeValid());
    EXPECT_EQ(timer->GetTime(), 0.0);
    EXPECT_DOUBLE_EQ(timer->GetFrameTime(), 1.0 / 60.0);
    // A sixtieth of a second is 16.67 ms, which rounds to 17.
    EXPECT_EQ(timer->GetFrameTicks(), 17);

    clock.AdvanceSeconds(0.020);
    timer->UpdateTimePolling();
    EXPECT_NEAR(timer->GetFrameTime(), 0.020, 1e-12);
    EXPECT_EQ(timer->GetTicks(), 20);
    EXPECT_EQ(timer->GetFrameTicks(), 20);
}

TEST(FrameSyncTimerTest, ShortFramesAreClampedButScaledTimeIsNot) {
    TimingTest::FakeCounter clock;
    Ptr<FrameSync::FrameSyncTimer> timer = FrameSync::FrameSyncTimer::Create();
    timer->StartTime();
    timer->SetTimeFactor(2.0);
    clock.AdvanceSeconds(1.0);
    timer->UpdateTimePolling();
    const double scaledBefore = timer->GetScaledTime();
    EXPECT_NEAR(scaledBefore, 2.0, 1e-12);

    clock.AdvanceSeconds(0.0004);
    timer->UpdateTimePolling();
    // A frame of 0.4 ms is reported as the minimum of 1 ms.
    EXPECT_DOUBLE_EQ(timer->GetFrameTime(), 0.001);
    EXPECT_EQ(timer->GetFrameTicks(), 1);
    // Total scaled time grows by the real 0.0004 s times the factor 2, while the scaled frame time
    // below is the clamped 0.001 s times 2. The two therefore differ for very short frames.
    EXPECT_NEAR(timer->GetScaledTime() - scaledBefore, 0.0008, 1e-9);
    EXPECT_DOUBLE_EQ(timer->GetScaledFrameTime(), 0.002);

    // Every reader within a frame sees the same time.
    clock.AdvanceSeconds(0.5);
    // No update has followed the last advance, so the time is still 1.0 plus 0.0004.
    EXPECT_NEAR(timer->GetTime(), 1.0004, 1e-9);
}

TEST(FrameSyncTimerTest, TicksWrapAfterTwentyFiveDaysAndFramesKeepTheirLength) {
    TimingTest::FakeCounter clock;
    Ptr<FrameSync::FrameSyncTimer> timer = FrameSync::FrameSyncTimer::Create();
    timer->StartTime();
    const double wrapSeconds = 4294967.296;  // 2^32 milliseconds
    clock.AdvanceSeconds(wrapSeconds / 2 - 0.010);
    timer->UpdateTimePolling();
    // Half the wrap is 2147483648 ms; minus 10 leaves a value just below the signed maximum.
    EXPECT_EQ(timer->GetTicks(), 2147483638);
    clock.AdvanceSeconds(0.020);  // across the top of the signed range
    timer->UpdateTimePolling();
    // 2147483638 plus 20 is 2147483658, which becomes -2147483638 after subtracting 2^32.
    EXPECT_EQ(timer->GetTicks(), -2147483638);
    // The frame length survives the sign change, because the difference is also taken modulo 2^32.
    EXPECT_EQ(timer->GetFrameTicks(), 20);
    clock.AdvanceSeconds(wrapSeconds / 2);  // and back past zero
    timer->UpdateTimePolling();
    // The total is now 4294967306 ms, 10 past 2^32. GetTime() below does not wrap.
    EXPECT_EQ(timer->GetTicks(), 10);
    EXPECT_NEAR(timer->GetTime(), wrapSeconds + 0.010, 1e-6);
}

TEST(FrameSyncTimerTest, RestartAfterStopKeepsCountingFromWhereItWas) {
    TimingTest::FakeCounter clock;
    Ptr<FrameSync::FrameSyncTimer> timer = FrameSync::FrameSyncTimer::Create();
    timer->StartTime();
    clock.AdvanceSeconds(2.0);
    timer->StopTime();
    EXPECT_FALSE(timer->IsTimeValid());
    clock.AdvanceSeconds(1.0);
    timer->StartTime();  // the stopwatch kept running meanwhile
    EXPECT_NEAR(timer->GetTime(), 3.0, 1e-9);
    // A restart begins with a nominal frame again, so the three seconds do not show up as one long
    // frame.
    EXPECT_DOUBLE_EQ(timer->GetFrameTime(), 1.0 / 60.0);
}

TEST(FrameSyncTimerTest, InstancesArePerThreadAndPerClass) {
    EXPECT_EQ(FrameSync::FrameSyncTimer::Instance(), nullptr);
    {
        Ptr<FrameSync::FrameSyncTimer> timer = FrameSync::FrameSyncTimer::Create();
        EXPECT_EQ(FrameSync::FrameSyncTimer::Instance(), timer.Get());
        EXPECT_EQ(Win32::Win32FrameSyncTimer::Instance(), timer.Get());

        // Starts out non-null, so the null seen later must have been written by the other thread.
        FrameSync::FrameSyncTimer* seenElsewhere = timer.Get();
        Platform::Thread other;
        ASSERT_TRUE(other.Start(
            [](void* p) {
                *static_cast<FrameSync::FrameSyncTimer**>(p) = FrameSync::FrameSyncTimer::Instance();
                return 0;
            },
            &seenElsewhere, 0));
        other.Join();
        EXPECT_EQ(seenElsewhere, nullptr);
    }
    // Releasing the timer clears the instance pointers of both classes.
    EXPECT_EQ(FrameSync::FrameSyncTimer::Instance(), nullptr);
    EXPECT_EQ(Win32::Win32FrameSyncTimer::Instance(), nullptr);

    EXPECT_EQ(FrameSync::FrameSyncTimer::RTTI.GetFourCC(), Util::FourCC("FSTI"));
    EXPECT_EQ(Win32::Win32FrameSyncTimer::RTTI.GetFourCC(), Util::FourCC("FSYT"));
    EXPECT_EQ(FrameSync::FrameSyncTimer::RTTI.GetParent(), &Win32::Win32FrameSyncTimer::RTTI);
}

} // namespace
