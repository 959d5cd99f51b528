#include "ui/UIElementRenderData.h"

#include <gtest/gtest.h>

#include "foundation/core/Ptr.h"
#include "foundation/timing/FakeCounter.h"
#include "foundation/timing/FrameSyncTimer.h"

namespace {

TEST(UIElementRenderDataTest, DefaultRecord) {
    UIElementRenderData record;
    EXPECT_EQ(record.elementId, 0u);
    EXPECT_EQ(record.ownerThreadId, 0xFFFFFFFFu);
    EXPECT_TRUE(record.textureName.IsEmpty());
    EXPECT_EQ(record.blinkTime, 0.0);
    EXPECT_EQ(record.blinkStartTime, 0.0);
    EXPECT_EQ(record.blinkColor.z(), 0.0f);
    EXPECT_EQ(record.rect, Math::rectangle(10.0f, 10.0f, 20.0f, 20.0f));
    EXPECT_FALSE(record.blinking);
}

TEST(UIElementRenderDataTest, FlagAndBlinkStartFromTheFrameClock) {
    TimingTest::FakeCounter clock;
    Ptr<FrameSync::FrameSyncTimer> timer = FrameSync::FrameSyncTimer::Create();
    timer->StartTime();
    clock.AdvanceSeconds(2.5);
    timer->UpdateTimePolling();
    clock.AdvanceSeconds(1.0);  // within a frame the frame's time holds

    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        UIElementRenderData record(flag);
        EXPECT_EQ(record.blinking, flag);
        EXPECT_NEAR(record.blinkStartTime, 2.5, 1e-9);
        EXPECT_EQ(record.blinkTime, 0.0);
        EXPECT_EQ(record.color.w(), 1.0f);
    }
}

TEST(UIElementRenderDataDeathTest, NeedsAFrameClockOnTheThread) {
    EXPECT_EXIT(UIElementRenderData record(true), ::testing::ExitedWithCode(3), "no frame clock");
}

} // namespace
