/*
 * Steps two kinds of animated label with hand-set frame times and checks what they show.
 * AnimatedLabel flips through child frames and draws itself with the look of the current one,
 * while AnimatedBlendingLabel alternates a still phase with a fade from one child picture to the
 * next. The tests set the frame time in the shared scope and then call Update, so time passes for
 * a label just when a test says so. The last tests read the timing attributes from layout nodes.
 */
#include "ui/AnimatedLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScope.h"
#include "ui/AnimatedBlendingLabel.h"
#include "ui/UIAnimator.h"

namespace {

using Math::float2;
using Math::float4;

class AnimatedLabelTest : public UITest::WindowTest {
protected:
    // An animated label at (500, 300) with frames of distinct sizes, UVs and colours.
    Ptr<AnimatedLabel> AddAnimated(int frames) {
        Ptr<AnimatedLabel> label = UITest::Attach<AnimatedLabel>(_root, float2(500.0f, 300.0f), float2(64.0f, 64.0f));
        for (int i = 0; i < frames; ++i) {
            const float f = static_cast<float>(i);
            // Frame 1, for example, is 11 by 21, takes u from 0.25 to 0.5 and has alpha 0.75. The
            // tests tell from these values which frame the label has taken over. Alpha reaches
            // zero at frame 4, so more than five frames would give negative values.
            Ptr<Element> frame =
                UITest::Attach(label.Cast<Element>(), float2(0.0f, 0.0f), float2(10.0f + f, 20.0f + f));
            frame->SetUVRect(float4(0.25f * f, 0.0f, 0.25f * f + 0.25f, 1.0f));
            frame->SetColor(float4(1.0f, 1.0f, 1.0f, 1.0f - 0.25f * f));
        }
        // A quarter is exact in binary, as are the eighths the tests step by, so comparisons at
        // the limit do not depend on rounding.
        label->SetFrameTime(0.25f);
        return label;
    }
    Ptr<AnimatedBlendingLabel> AddBlending(int pictures) {
        Ptr<AnimatedBlendingLabel> label =
            UITest::Attach<AnimatedBlendingLabel>(_root, float2(500.0f, 300.0f), float2(64.0f, 64.0f));
        for (int i = 0; i < pictures; ++i) {
            UITest::Attach(label.Cast<Element>(), float2(500.0f, 300.0f), float2(64.0f, 64.0f));
        }
        label->SetStaticShowTime(1.0f);
        label->SetBlendingTime(0.5f);
        // The children are attached by code and not parsed from a layout, so the call is made by
        // hand once they are all in place.
        label->OnChildrenParsed();
        return label;
    }
};

TEST_F(AnimatedLabelTest, EachFrameShowsForThreeStepsOfAnEighthAgainstAQuarter) {
    Ptr<AnimatedLabel> label = AddAnimated(3);
    _scope.input.frameTime = 0.125;
    std::vector<int> frames;
    // Three frames of three steps make nine. The ninth step leaves frame 2 and wraps round to
    // frame 0.
    for (int step = 0; step < 9; ++step) {
        label->Update();
        frames.push_back(label->GetFrame());
    }
    // 0.125 and 0.25 are not more than 0.25: the third step advances and the clock restarts.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 0}));

    _scope.input.frameTime = 10.0;  // one long step still moves one frame
    label->Update();
    EXPECT_EQ(label->GetFrame(), 1);
    // The time beyond the limit is dropped and not carried over, or the following updates would
    // run through frames to catch up.
    EXPECT_EQ(label->GetFrameElapsed(), 0.0f);

    _scope.input.frameTime = 0.0;  // paused game time: it stands still
    for (int step = 0; step < 5; ++step) {
        label->Update();
    }
    EXPECT_EQ(label->GetFrame(), 1);
}

TEST_F(AnimatedLabelTest, ItDrawsItselfWithTheCurrentFrameAndNeverTheFrames) {
    Ptr<AnimatedLabel> label = AddAnimated(2);
    label->SetPosition(float2(400.0f, 200.0f));
    EXPECT_EQ(label->GetChildren()[1]->GetPosition(), float2(400.0f, 200.0f));  // frames stand with it
    // 0.3 is more than the frame time of 0.25, so a single update reaches frame 1.
    _scope.input.frameTime = 0.3;
    label->Update();
    ASSERT_EQ(label->GetFrame(), 1);
    EXPECT_EQ(label->GetSize(), float2(11.0f, 21.0f));
    label->Render();
    // One record means that the two frames added none of their own, and the id below shows that it
    // belongs to the label.
    ASSERT_EQ(_scope.renderer->GetKnown().Size(), 1);
    const UIElementRenderData& record = _scope.renderer->GetKnown().ValueAtIndex(0);
    EXPECT_EQ(record.elementId, label->GetElementId());
    EXPECT_EQ(record.uvs[0], float2(0.25f, 0.0f));
    EXPECT_EQ(record.color, float4(1.0f, 1.0f, 1.0f, 0.75f));
    // The label's centre is at 400 and frame 1 is 11 wide, so the right edge lies at 405.5. On a
    // width of 1024 that maps to 811/1024 - 1, and the last term shifts it left by half a pixel.
    EXPECT_FLOAT_EQ(record.points[2].x(), 2.0f * 405.5f / 1024.0f - 1.0f - 1.0f / 1024.0f);  // half of 11 wide
}

TEST_F(AnimatedLabelTest, AnAnimatorOnlyAdvancesAndLayoutLeavesTheFramesAlone) {
    Ptr<AnimatedLabel> label = AddAnimated(2);
    Ptr<UIAnimator> animator = UIAnimator::Create();
    // The move would carry the label 100 pixels to the right. Its position must stay at 500 both
    // during the move and after it.
    animator->StartMove(500.0f, 300.0f, 600.0f, 300.0f, 0.5f);
    label->SetAnimator(animator);
    _scope.input.frameTime = 0.25;
    label->Update();
    EXPECT_EQ(label->GetPosition(), float2(500.0f, 300.0f));
    // The half-second move is over after a few quarter-second updates. The limit of ten keeps the
    // test from hanging if the label never lets go of the animator.
    for (int frame = 0; frame < 10 && label->GetAnimator(); ++frame) {
        label->Update();
    }
    EXPECT_FALSE(label->GetAnimator().IsValid());
    EXPECT_EQ(label->GetPosition(), float2(500.0f, 300.0f));

    // The frames were attached at (0, 0) while the label stands at (500, 300), so a layout pass
    // that placed them would show here.
    label->LayoutChildren();
    EXPECT_EQ(label->GetChildren()[0]->GetPosition(), float2(0.0f, 0.0f));
}

TEST_F(AnimatedLabelTest, WithoutFramesItHasNoSizeStepsNothingAndDrawsNothing) {
    Ptr<AnimatedLabel> label = AddAnimated(0);
    _scope.input.frameTime = 1.0;
    label->Update();
    EXPECT_EQ(label->GetFrame(), 0);
    // The label was attached with 64 by 64, but its size follows the current frame and there is
    // none.
    EXPECT_EQ(label->GetSize(), float2(0.0f, 0.0f));
    label->Render();
    EXPECT_EQ(_scope.renderer->GetKnown().Size(), 0);
}

TEST_F(AnimatedLabelTest, ThreePicturesFadeInTurnAndStopWithTheFirstShowing) {
    Ptr<AnimatedBlendingLabel> label = AddBlending(3);
    // This is a reference to the label's own list, so the lambda reads the current alphas at each
    // call.
    const Util::Array<Ptr<Element>>& pictures = label->GetChildren();
    auto alphas = [&] {
        std::string text;
        for (const Ptr<Element>& picture : pictures) {
            // to_string prints six decimals, and four characters keep two of them: 0.500000
            // becomes "0.50".
            text += std::to_string(picture->GetColor().w()).substr(0, 4) + " ";
        }
        return text;
    };
    EXPECT_EQ(alphas(), "1.00 0.00 0.00 ");

    _scope.input.frameTime = 0.25;
    std::vector<std::string> phases;
    // The limit of 40 steps ends the loop if the label never stops. One round takes about 4.5
    // seconds, three times 1.0 still and 0.5 fading, which is about 18 steps of 0.25.
    for (int step = 0; step < 40; ++step) {
        label->Update();
        if (!label->IsPlaying()) {
            break;
        }
        const std::string phase = (label->IsBlending() ? "fade " : "") + std::to_string(label->GetCurrent());
        // A phase is noted when it differs from the last one, so the list gives the order of
        // phases and not their length.
        if (phases.empty() || phases.back() != phase) {
            phases.push_back(phase);
        }
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"0", "fade 0", "1", "fade 1", "2", "fade 2"}));
    EXPECT_FALSE(label->IsPlaying());
    // The index stays on the picture that faded last, although the first picture is the one
    // showing.
    EXPECT_EQ(label->GetCurrent(), 2);
    // The first picture is opaque again; the last keeps the last alpha of its fade.
    EXPECT_EQ(alphas(), "1.00 0.50 0.50 ");
    EXPECT_GT(pictures[2]->GetLayer(), pictures[0]->GetLayer());

    label->Play();
    label->Update();
    EXPECT_TRUE(label->IsPlaying());
}

TEST_F(AnimatedLabelTest, AFadeHalfwayLeavesTheCurrentPictureHalfVisibleAboveTheNext) {
    Ptr<AnimatedBlendingLabel> label = AddBlending(2);
    label->SetCycled(true);
    // One step equal to the still time of 1.0 is enough to end the still phase.
    _scope.input.frameTime = 1.0;
    label->Update();  // the still phase ends
    ASSERT_TRUE(label->IsBlending());
    const Util::Array<Ptr<Element>>& pictures = label->GetChildren();
    // The next picture is fully opaque from the start of the fade and lies one layer below. Just
    // the upper picture changes its alpha, and the lower one shows through it.
    EXPECT_EQ(pictures[1]->GetColor().w(), 1.0f);
    EXPECT_EQ(pictures[0]->GetLayer(), pictures[1]->ComputeLayer() + 1);
    _scope.input.frameTime = 0.25;
    label->Update();
    EXPECT_FLOAT_EQ(pictures[0]->GetColor().w(), 0.5f);
    // The first of these updates brings the fade to its full 0.5 seconds, and the second already
    // counts towards the still phase of picture 1.
    label->Update();
    label->Update();
    EXPECT_EQ(label->GetCurrent(), 1);
    // A step of 1.0 covers either phase, so the first update ends the still phase of picture 1 and
    // the second ends its fade.
    _scope.input.frameTime = 1.0;
    label->Update();
    label->Update();  // cycled: after the last comes the first
    EXPECT_EQ(label->GetCurrent(), 0);
    EXPECT_TRUE(label->IsPlaying());

    _scope.input.frameTime = 0.0;  // paused game time: it stands still
    const bool blending = label->IsBlending();
    for (int step = 0; step < 5; ++step) {
        label->Update();
    }
    EXPECT_EQ(label->IsBlending(), blending);
    EXPECT_EQ(label->GetCurrent(), 0);
}

TEST_F(AnimatedLabelTest, BlendingTimesOfZeroAndSinglePicturesAreSafe) {
    Ptr<AnimatedBlendingLabel> single = AddBlending(1);
    _scope.input.frameTime = 5.0;
    single->Update();
    EXPECT_FALSE(single->IsBlending());
    // With one picture there is nothing to fade to, so even five seconds leave the clock at zero.
    EXPECT_EQ(single->GetElapsed(), 0.0f);

    Ptr<AnimatedBlendingLabel> instant = AddBlending(2);
    instant->SetBlendingTime(0.0f);
    instant->SetStaticShowTime(0.0f);
    // No time passes at all, yet a phase of length zero counts as over at once. Each update
    // therefore ends one phase: first the still one, then the fade.
    _scope.input.frameTime = 0.0;
    instant->Update();
    EXPECT_TRUE(instant->IsBlending());
    instant->Update();  // the fade ends at once, with no division
    EXPECT_EQ(instant->GetCurrent(), 1);
    // The fade ended without an alpha step in between, so the picture keeps its full opacity.
    EXPECT_EQ(instant->GetChildren()[0]->GetColor().w(), 1.0f);
}

TEST(AnimatedLabelDeathTest, ABlendingLabelNeedsBothTimes) {
    // The first node lacks blendingTime and the second staticShowTime.
    for (const char* node : {"<AnimatedBlendingLabel id=\"b\" staticShowTime=\"1\"/>",
                             "<AnimatedBlendingLabel id=\"b\" blendingTime=\"1\"/>"}) {
        SCOPED_TRACE(node);
        // The statement has to end the process with exit code 3, so the test framework runs it in
        // a child process. The pattern '.*Time' accepts either attribute name, which lets one
        // check serve both nodes.
        EXPECT_EXIT(AnimatedBlendingLabel::Create()->ParseAttributes(UITest::ReaderOn(node)),
                    ::testing::ExitedWithCode(3), "attribute '.*Time' doesn't exist on node 'AnimatedBlendingLabel'");
    }
}

TEST_F(AnimatedLabelTest, AttributesReadAsLayoutsWriteThem) {
    Ptr<AnimatedLabel> animated = AnimatedLabel::Create();
    animated->ParseAttributes(UITest::ReaderOn("<Animation id=\"a\"/>"));
    // Without animFadeTime the frame time is 0.3 seconds.
    EXPECT_FLOAT_EQ(animated->GetFrameTime(), 0.3f);
    // The same label is parsed a second time, and the attribute replaces the value it had.
    animated->ParseAttributes(UITest::ReaderOn("<Animation id=\"a\" animFadeTime=\"0.1\"/>"));
    EXPECT_FLOAT_EQ(animated->GetFrameTime(), 0.1f);

    Ptr<AnimatedBlendingLabel> blending = AnimatedBlendingLabel::Create();
    blending->ParseAttributes(
        UITest::ReaderOn("<AnimatedBlendingLabel id=\"b\" blendingTime=\"0.5\" staticShowTime=\"2\" isCycled=\"true\"/>"));
    EXPECT_EQ(blending->GetBlendingTime(), 0.5f);
    EXPECT_EQ(blending->GetStaticShowTime(), 2.0f);
    EXPECT_TRUE(blending->IsCycled());
}

} // namespace
