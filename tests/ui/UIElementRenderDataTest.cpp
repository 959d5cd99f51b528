/*
 * Checks the record that describes one UI element to the renderer: its defaults, its builders for
 * the different kinds, and what copying does to it. Two behaviours reach beyond plain data: the
 * constructor that takes a flag reads the current frame clock, and a particle record shares
 * ownership of its pixels.
 */
#include "ui/UIElementRenderData.h"

#include <gtest/gtest.h>

#include "foundation/core/Ptr.h"
#include "foundation/timing/FakeCounter.h"
#include "foundation/timing/FrameSyncTimer.h"

#include <memory>
#include <vector>

namespace {

TEST(UIElementRenderDataTest, DefaultRecord) {
    // The default constructor needs no frame clock; its blink start is plain 0.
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
    // Fixes the frame's time at 2.5 seconds. The second that passes afterwards stays unseen until
    // another such call, so the records start at 2.5 and not at 3.5.
    timer->UpdateTimePolling();
    clock.AdvanceSeconds(1.0);  // within a frame the frame's time holds

    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        UIElementRenderData record(flag);
        EXPECT_EQ(record.blinking, flag);
        // The start time is taken for both values of the flag, so a record that does not blink
        // needs the clock too.
        EXPECT_NEAR(record.blinkStartTime, 2.5, 1e-9);
        EXPECT_EQ(record.blinkTime, 0.0);
        EXPECT_EQ(record.color.w(), 1.0f);
    }
}

TEST(UIElementRenderDataTest, CopiesHoldPoints) {
    const Math::float2 uvs[4];
    // Four values of w, none of them 1, so a copy that merely kept them would be noticed.
    const Math::float4 points[4] = {Math::float4(1, 2, 3, 0.5f), Math::float4(4, 5, 6, 0.5f),
                                    Math::float4(7, 8, 9, 0.0f), Math::float4(1, 1, 1, 2.0f)};
    UIElementRenderData built(7, Math::float4(0.5f, 0.5f, 0.5f, 1), 3, uvs, points, 11, "tex", 1);
    EXPECT_EQ(built.points[0].w(), 0.5f);  // the builder stores what it is given
    EXPECT_EQ(built.baseColor, built.color);

    UIElementRenderData copied(built);
    UIElementRenderData assigned;
    assigned = built;
    for (const UIElementRenderData* record : {&copied, &assigned}) {
        for (int i = 0; i < 4; ++i) {
            // Copy constructor and assignment both set w to 1 and leave x as it was.
            EXPECT_EQ(record->points[i].w(), 1.0f);
            EXPECT_EQ(record->points[i].x(), points[i].x());
        }
        EXPECT_EQ(record->kind, 1);
        EXPECT_EQ(record->textureName, Util::String("tex"));
    }
}

TEST(UIElementRenderDataTest, KindBuilders) {
    const Math::float4 corners[4];
    const UIElementRenderData effect = UIElementRenderData::Effect(1, 2, corners, "PageTurn", 3);
    EXPECT_EQ(effect.kind, 8);
    // Effect takes no flag for this, so the builder sets it itself; the video below ends up with
    // it false.
    EXPECT_TRUE(effect.videoFlag1);  // an effect is drawn
    const UIElementRenderData text = UIElementRenderData::Text(
        1, 2, Math::float4(10, 20, 0, 0), Math::float4(100, 30, 0, 0), 3, "font", Math::float4(1, 0, 0, 1),
        "hello", 8, 0.0f);
    EXPECT_EQ(text.kind, 2);
    // Passed in with w = 0, the point comes out with w = 1.
    EXPECT_EQ(text.points[1], Math::float4(100, 30, 0, 1));
    EXPECT_EQ(text.baseColor, Math::float4(1, 0, 0, 1));
    const UIElementRenderData quad = UIElementRenderData::PlainQuad(1, 2, corners, Math::float4(0, 1, 0, 1), 3);
    EXPECT_EQ(quad.kind, 5);
    const UIElementRenderData video =
        UIElementRenderData::Video(1, 2, corners, 3, "intro", "ogv", false, Math::float4(1, 1, 1, 1), true, true);
    EXPECT_EQ(video.kind, 4);
    EXPECT_FALSE(video.videoFlag1);
    EXPECT_TRUE(video.videoFlag2);
}

TEST(UIElementRenderDataTest, AParticleImageKeepsItsPixelsAlive) {
    std::weak_ptr<const uint8_t> watch;
    UIElementRenderData copy;
    {
        auto block = std::make_shared<std::vector<uint8_t>>(16, uint8_t{7});
        UIParticleImage image;
        image.width = 4;
        image.height = 4;
        image.count = 16;
        // Points at the bytes but shares ownership of the whole vector, so the vector lives as
        // long as any copy of this pointer.
        image.pixels = std::shared_ptr<const uint8_t>(block, block->data());
        watch = image.pixels;
        copy = UIElementRenderData::Particle(1, Math::float4(1, 1, 1, 1), 2, Math::float4(0.5f, 0.5f, 0, 1), 3,
                                             "sparks", true, false, image);
    }
    // The mask manager's own hold is gone; the record still holds the bytes.
    ASSERT_FALSE(watch.expired());
    // The last of the 16 bytes, read after block and image have gone out of scope.
    EXPECT_EQ(copy.particleImage.pixels.get()[15], 7);
    EXPECT_EQ(copy.particleImage.width, 4);
    EXPECT_EQ(copy.kind, 3);
    // Overwriting the record drops the last owner, and the vector is freed at once.
    copy = UIElementRenderData();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(sizeof(copy.particleImage.pixels.get()), sizeof(void*));
}

TEST(UIElementRenderDataDeathTest, NeedsAFrameClockOnTheThread) {
    // No timer exists in this test, so the constructor finds no clock to read and ends the process
    // with code 3.
    EXPECT_EXIT(UIElementRenderData record(true), ::testing::ExitedWithCode(3), "no frame clock");
}

} // namespace
