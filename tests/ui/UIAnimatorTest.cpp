/*
 * Checks animators by stepping them with fixed times and comparing position, size, colour, UV and
 * angle with values worked out by hand. The channels of one UIAnimator share its updates and
 * affect each other: a delay holds them back, a fade can shorten a step, and a resize can inherit
 * the move's duration. SeaquenceAnimator plays a queue of such animators, and the last tests hand
 * animators to elements and canvases, which copy the channels on Update and let go of the animator
 * at the end. Most steps are exact binary fractions, so the sums come out without drift.
 */
#include "ui/UIAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestScope.h"
#include "support/ClassRegistration.h"
#include "ui/SeaquenceAnimator.h"

namespace {

using Math::float2;
using Math::float4;

// Start point, end point and duration in seconds; a duration of 0 is allowed and puts the move at
// its end on the first update.
Ptr<UIAnimator> Move(float x0, float y0, float x1, float y1, float duration) {
    Ptr<UIAnimator> animator = UIAnimator::Create();
    animator->StartMove(x0, y0, x1, y1, duration);
    return animator;
}

TEST(UIAnimatorTest, ClassesAreRegistered) {
    TestSupport::ExpectRegistered({"UIAnimator", "ANIM", "Core::RefCounted"});
    TestSupport::ExpectRegistered({"SeaquenceAnimator", "SVAN", "UIAnimator"});
}

// After update n the resize clock stands at (n - 1) * 0.5 seconds. It reaches 2.0 on the fifth
// update, so the animator turns idle on the sixth, two updates after the move has arrived.
TEST(UIAnimatorTest, AStraightMoveAndTheResizeClockOneUpdateBehind) {
    Ptr<UIAnimator> animator = Move(0, 0, 100, 0, 2.0f);
    for (float expected : {25.0f, 50.0f, 75.0f, 100.0f}) {
        animator->Update(0.5f);
        EXPECT_TRUE(animator->GetBusy());
        UITEST_EXPECT_PIXELS(animator->GetPosition(), float2(expected, 0));
    }
    animator->Update(0.5f);  // the resize clock took over the move's duration one update late
    EXPECT_TRUE(animator->GetBusy());
    EXPECT_FALSE(animator->GetFinished());
    animator->Update(0.5f);
    EXPECT_FALSE(animator->GetBusy());
    EXPECT_TRUE(animator->GetFinished());
}

TEST(UIAnimatorTest, TheBounceOvershootsByFivePercentAndComesBack) {
    Ptr<UIAnimator> animator = Move(0, 0, 100, 0, 2.0f);
    animator->SetBounce(true);
    // Five steps of 0.4 use up the 2 seconds of the move, so the bounce begins from the target.
    for (int i = 0; i < 5; ++i) {
        animator->Update(0.4f);
    }
    EXPECT_NEAR(animator->GetPosition().x(), 100.0f, 1e-4f);
    animator->Update(0.4f);  // t = 0.4 of T = 0.8
    // The peak comes half way through the bounce: 5% of the distance of 100 is added to the
    // target.
    EXPECT_NEAR(animator->GetPosition().x(), 105.0f, 1e-3f);
    animator->Update(0.4f);  // t = T: back on the target, the bounce is over
    EXPECT_NEAR(animator->GetPosition().x(), 100.0f, 1e-3f);
    animator->Update(0.4f);
    EXPECT_NEAR(animator->GetPosition().x(), 100.0f, 1e-3f);
}

TEST(UIAnimatorTest, CurvedMovesUseTheDefaultOrTheGivenControlPoints) {
    // Default points (50, 220) and (200, 300): the middle of the curve.
    Ptr<UIAnimator> byDefault = Move(100, 300, 300, 300, 1.0f);
    byDefault->SetCurved(true);
    byDefault->Update(0.5f);
    // A cubic Bezier at t = 0.5 weighs its points 1/8, 3/8, 3/8 and 1/8: x = 12.5 + 18.75 + 75 +
    // 37.5 = 143.75 and y = 37.5 + 82.5 + 112.5 + 37.5 = 270.
    EXPECT_NEAR(byDefault->GetPosition().x(), 143.75f, 1e-3f);
    EXPECT_NEAR(byDefault->GetPosition().y(), 270.0f, 1e-3f);
    byDefault->Update(0.5f);
    UITEST_EXPECT_PIXELS(byDefault->GetPosition(), float2(300, 300));

    Ptr<UIAnimator> given = Move(0, 0, 100, 0, 1.0f);
    given->SetCurved(true);
    given->SetCurvePoints(0, 100, 100, 100);
    given->Update(0.5f);
    // With the same weights x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75, which shows that the
    // given points replace the default ones.
    EXPECT_NEAR(given->GetPosition().x(), 50.0f, 1e-3f);
    EXPECT_NEAR(given->GetPosition().y(), 75.0f, 1e-3f);
}

TEST(UIAnimatorTest, ADelayHoldsEveryChannelAndANegativeOneIsZero) {
    Ptr<UIAnimator> animator = Move(0, 0, 100, 0, 1.0f);
    animator->SetDelay(-1.0f);
    EXPECT_EQ(animator->GetDelay(), 0.0f);
    animator->SetDelay(0.5f);
    // The clock stands at 0.25, short of the delay of 0.5. The animator counts as busy although
    // nothing moves yet.
    animator->Update(0.25f);
    EXPECT_TRUE(animator->GetBusy());
    UITEST_EXPECT_PIXELS(animator->GetPosition(), float2(0, 0));
    animator->Update(0.25f);  // the clock equals the delay: the move advances by this step
    UITEST_EXPECT_PIXELS(animator->GetPosition(), float2(25, 0));
}

TEST(UIAnimatorTest, ChannelsWithoutDurationAreAtTheirEndValue) {
    // Another channel keeps the animator busy, so the zero-length one is computed too.
    Ptr<UIAnimator> move = Move(0, 0, 100, 50, 0.0f);
    move->StartAngle(90, 1.0f, 0);
    Ptr<UIAnimator> turn = Move(0, 0, 100, 0, 1.0f);
    turn->StartAngle(90, 0.0f, 10);
    Ptr<UIAnimator> curve = Move(0, 0, 100, 0, 0.0f);
    curve->SetCurved(true);
    curve->StartAngle(90, 1.0f, 0);
    for (const Ptr<UIAnimator>& animator : {move, turn, curve}) {
        animator->Update(0.5f);
        // Dividing by a zero duration could give infinity or NaN, so both channels are checked for
        // NaN in all three animators.
        EXPECT_TRUE(animator->GetBusy());
        EXPECT_FALSE(std::isnan(animator->GetPosition().x()));
        EXPECT_FALSE(std::isnan(animator->GetAngle()));
    }
    UITEST_EXPECT_PIXELS(move->GetPosition(), float2(100, 50));
    // StartAngle takes the change, the duration and the start, so the end is 10 + 90 = 100 and not
    // 90.
    EXPECT_EQ(turn->GetAngle(), 100.0f);
    UITEST_EXPECT_PIXELS(curve->GetPosition(), float2(100, 0));
}

TEST(UIAnimatorTest, ASizeNeverStartedStillFollowsTheResizeClock) {
    // From (1, 1) to (2, 2) over the move's duration, the clock one update behind.
    Ptr<UIAnimator> animator = Move(0, 0, 100, 0, 2.0f);
    // The size before any resize has been started.
    EXPECT_EQ(animator->GetSize(), float2(1, 1));
    for (float size : {1.0f, 1.25f, 1.5f, 1.75f}) {
        animator->Update(0.5f);
        EXPECT_EQ(animator->GetSize(), float2(size, size));
    }
    // Started late, the resize begins at its own start on the clock as it stands.
    animator->StartResize(10, 10, 30, 30, 0.0f);
    // The start size is readable at once, before the next update; the zero duration then takes it
    // to its end in one step.
    EXPECT_EQ(animator->GetSize(), float2(10, 10));
    animator->Update(0.5f);
    EXPECT_EQ(animator->GetSize(), float2(30, 30));

    // A move without duration leaves the resize none either: the target size.
    Ptr<UIAnimator> instant = Move(0, 0, 100, 0, 0.0f);
    instant->StartAngle(90, 1.0f, 0);
    instant->Update(0.5f);
    EXPECT_EQ(instant->GetSize(), float2(2, 2));
}

TEST(UIAnimatorTest, AFadeEndingWithinTheFrameShortensTheMoveStep) {
    Ptr<UIAnimator> animator = Move(0, 0, 100, 0, 1.0f);
    // Start and end differ in red, green and blue too, so the test sees that an alpha fade leaves
    // those at their start values.
    animator->StartColor(float4(1, 1, 1, 0), float4(0, 0, 0, 1), 0.3f);
    animator->SetAlphaFade(true);
    animator->Update(0.5f);
    EXPECT_EQ(animator->GetColor(), float4(1, 1, 1, 1));
    // The step of 0.5 is cut to the 0.3 seconds the fade lasted, so the move stands at 30 and not
    // at 50.
    EXPECT_NEAR(animator->GetPosition().x(), 30.0f, 1e-4f);

    Ptr<UIAnimator> both = UIAnimator::Create();
    both->StartColor(float4(0, 0, 0, 0.5f), float4(1, 1, 1, 1), 1.0f);
    both->SetAlphaFade(true);
    both->SetColorFade(true);
    // Half way, the alpha fade alone would give (0.5 + 1) / 2 = 0.75.
    both->Update(0.5f);  // the colour fade writes last: alpha stays at the start
    EXPECT_EQ(both->GetColor(), float4(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(SeaquenceAnimatorTest, PlaysItsAnimatorsOneAfterTheOther) {
    Ptr<SeaquenceAnimator> sequence = SeaquenceAnimator::Create();
    sequence->AddAnimator(Move(0, 0, 100, 0, 1.0f));
    sequence->AddAnimator(Move(100, 0, 100, 100, 1.0f));
    EXPECT_TRUE(sequence->IsMoving());
    // A move of one second needs two updates to arrive and a third while its resize clock catches
    // up. The fourth update already shows the second move half way, so the change of animators
    // costs no extra frame.
    const std::vector<float2> expected = {float2(50, 0),   float2(100, 0),   float2(100, 0),
                                          float2(100, 50), float2(100, 100), float2(100, 100)};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        sequence->Update(0.5f);
        EXPECT_TRUE(sequence->GetBusy());
        EXPECT_EQ(sequence->GetPosition(), expected[frame]);
    }
    // The last animator stays queued until the update that finds it finished; the target position
    // outlives it.
    EXPECT_EQ(sequence->GetQueueSize(), 1);
    sequence->Update(0.5f);
    EXPECT_FALSE(sequence->GetBusy());
    EXPECT_EQ(sequence->GetTargetPosition(), float2(100, 100));
    EXPECT_EQ(sequence->GetQueueSize(), 0);
}

TEST(SeaquenceAnimatorTest, MisuseIsHarmless) {
    Ptr<SeaquenceAnimator> empty = SeaquenceAnimator::Create();
    // With nothing queued there is no animator to pass these calls to, and the sequence stays
    // idle.
    empty->StartMove(0, 0, 1, 1, 1);
    empty->SetCurved(true);
    empty->Update(0.5f);
    EXPECT_FALSE(empty->GetBusy());

    // A finished head followed by an animator that does not move: the
    // sequence stops with the head's target, not an unset one.
    Ptr<SeaquenceAnimator> stalled = SeaquenceAnimator::Create();
    stalled->AddAnimator(Move(0, 0, 40, 0, 0.0f));
    Ptr<UIAnimator> still = UIAnimator::Create();
    // Turning for a second makes this animator busy, but it has no move, and that is what stops
    // the sequence.
    still->StartAngle(10, 1, 0);
    stalled->AddAnimator(still);
    stalled->Update(0.5f);
    EXPECT_FALSE(stalled->GetBusy());
    EXPECT_EQ(stalled->GetTargetPosition(), float2(40, 0));

    // Ten thousand animators of no duration: one is played per frame.
    Ptr<SeaquenceAnimator> longQueue = SeaquenceAnimator::Create();
    constexpr int kCount = 10000;
    for (int i = 0; i < kCount; ++i) {
        longQueue->AddAnimator(Move(float(i), 0, float(i + 1), 0, 0.0f));
    }
    int frames = 0;
    do {
        // Moving on through finished animators within one update would end the queue in far fewer
        // frames. The bound in the loop's condition keeps a sequence that stays busy from hanging
        // the test.
        longQueue->Update(0.1f);
        ++frames;
    } while (longQueue->GetBusy() && frames <= kCount + 1);
    EXPECT_EQ(frames, kCount);
    EXPECT_EQ(longQueue->GetTargetPosition(), float2(kCount, 0));
    EXPECT_EQ(longQueue->GetQueueSize(), 0);
}

// Elements and canvases take the channels from their animator and drop it at the end.
class AnimatedElementTest : public UITest::WindowTest {};

TEST_F(AnimatedElementTest, AnElementFollowsItsAnimatorAndEndsOnTheTarget) {
    Ptr<Element> element = UITest::Attach(_root, float2(0, 0), float2(10, 10));
    Ptr<UIAnimator> animator = Move(0, 0, 100, 0, 1.0f);
    animator->StartResize(10, 10, 30, 30, 1.0f);
    animator->StartColor(float4(1, 1, 1, 0), float4(1, 1, 1, 1), 1.0f);
    animator->SetAlphaFade(true);
    animator->StartUV(float4(0, 0, 1, 1), float4(1, 1, 2, 2));
    animator->StartAngle(90, 1.0f, 0);
    element->SetAnimator(animator);

    _scope.input.frameTime = 0.5;
    element->Update();
    UITEST_EXPECT_PIXELS(element->GetPosition(), float2(50, 0));
    // A resize started together with the move keeps pace with it, unlike one that was never
    // started.
    UITEST_EXPECT_PIXELS(element->GetSize(), float2(20, 20));
    EXPECT_EQ(element->GetColor(), float4(1, 1, 1, 0.5f));
    // StartUV takes no duration; here the rectangle stands half way between its ends, like the
    // channels that last one second.
    EXPECT_EQ(element->GetUVRect(), float4(0.5f, 0.5f, 1.5f, 1.5f));
    EXPECT_EQ(element->GetAngle(), 45.0f);

    _scope.input.frameTime = 0.0;  // the game time is paused: nothing advances
    element->Update();
    UITEST_EXPECT_PIXELS(element->GetPosition(), float2(50, 0));

    _scope.input.frameTime = 0.5;
    // Stops as soon as the element has let go of its animator; the bound makes a failure end in
    // the check below instead of an endless loop.
    for (int frame = 0; frame < 3 && element->GetAnimator(); ++frame) {
        element->Update();
    }
    EXPECT_FALSE(element->GetAnimator());
    UITEST_EXPECT_PIXELS(element->GetPosition(), float2(100, 0));
}

TEST_F(AnimatedElementTest, AWindowUpdateAdvancesEveryElementByOneReadingOfTheClock) {
    std::vector<Ptr<Element>> elements;
    for (int i = 0; i < 3; ++i) {
        const float y = 10.0f * static_cast<float>(i);
        Ptr<Element> element = UITest::Attach(_root, float2(0, y), float2(4, 4));
        element->SetAnimator(Move(0, y, 100, y, 1.0f));
        elements.push_back(element);
    }
    // A clock that answers differently after its first reading.
    int readings = 0;
    // Elements that read the clock themselves would get 0.25 from the second one on and stand at
    // 25 instead of 50.
    UI::Seams().frameTime = [&readings]() { return ++readings == 1 ? 0.5 : 0.25; };

    _window->Update();
    EXPECT_EQ(readings, 1);
    for (int i = 0; i < 3; ++i) {
        UITEST_EXPECT_PIXELS(elements[i]->GetPosition(), float2(50, 10.0f * static_cast<float>(i)));
    }
    // Outside a window's update an element reads the clock itself.
    elements[0]->Update();
    // The second reading gives 0.25 seconds, so this element alone goes on from 50 to 75.
    EXPECT_EQ(readings, 2);
    UITEST_EXPECT_PIXELS(elements[0]->GetPosition(), float2(75, 0));
    // A window updated inside another pass keeps that pass's reading.
    UI::BeginFramePass();
    _window->Update();
    UI::EndFramePass();
    // The pass as a whole costs one reading, the third, although a complete window update runs
    // inside it.
    EXPECT_EQ(readings, 3);
    UITEST_EXPECT_PIXELS(elements[0]->GetPosition(), float2(100, 0));
    // This element missed the single update above, so it goes from 50 to 75 while the first one
    // goes from 75 to 100.
    UITEST_EXPECT_PIXELS(elements[2]->GetPosition(), float2(75, 20));
    // The pass is over: the next reading is live again.
    elements[1]->Update();
    EXPECT_EQ(readings, 4);
    // The function refers to the local counter, so it must be gone from the global seams before
    // the test returns.
    UI::Seams().frameTime = nullptr;
}

TEST_F(AnimatedElementTest, ACanvasMovesItsSubtreeAndFadesItsChildren) {
    Ptr<Canvas> group = UITest::Attach<Canvas>(_root, float2(0, 0), float2(10, 10));
    Ptr<Element> child = UITest::Attach(group, float2(10, 10), float2(4, 4));
    Ptr<UIAnimator> animator = Move(0, 0, 100, 0, 1.0f);
    animator->StartColor(float4(1, 1, 1, 1), float4(1, 1, 1, 0), 1.0f);
    animator->SetAlphaFade(true);
    group->SetAnimator(animator);

    _scope.input.frameTime = 0.5;
    group->Update();
    // The child keeps its offset: the group has moved by 50, so 10 becomes 60. Its alpha is half
    // way from 1 to 0.
    UITEST_EXPECT_PIXELS(child->GetPosition(), float2(60, 10));
    EXPECT_EQ(child->GetColor().w(), 0.5f);
    for (int frame = 0; frame < 4 && group->GetAnimator(); ++frame) {
        group->Update();
    }
    EXPECT_FALSE(group->GetAnimator());
    UITEST_EXPECT_PIXELS(child->GetPosition(), float2(110, 10));
}

} // namespace
