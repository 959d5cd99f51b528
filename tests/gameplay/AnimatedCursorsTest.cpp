/*
 * Drives three animated cursors through scripted frame times and checks what each one draws on its
 * layout's image frames: gears that turn, a frame that pulses in size and a frame that changes
 * tint. A test builds a layout, adds it to a cursor, sets frameTime and calls Update, which
 * advances that cursor's own clock; the clock goes back to zero once a period is reached. The
 * fixture keeps the layouts and feeds the time in through a UI seam, which the last test removes
 * so that the game clock drives the cursors instead.
 */
#include "gameplay/BaseBlendCursor.h"
#include "gameplay/BaseUseCursor.h"
#include "gameplay/BaseZoomCursor.h"

#include "support/ClassRegistration.h"
#include "UITestScope.h"
#include "ui/UISeams.h"
#include "game/GameTimeSource.h"

#include <cmath>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cursor layout element: a container of the named image frames.
Ptr<Element> AnimatedCursorsLayout(const char* name, std::initializer_list<const char*> frames) {
    Ptr<Element> container = Element::Create();
    container->SetName(name);
    for (const char* frame : frames) {
        Ptr<Element> image = Element::Create();
        image->SetName(frame);
        // Width and height differ so that a scale applied to the wrong axis, or to one axis only,
        // shows up in the zoom test.
        image->SetSize(Math::float2(40.0f, 20.0f));
        container->AttachChild(image);
    }
    return container;
}

// The game time the cursors advance by, one scripted frame per Update.
class AnimatedCursorsTest : public ::testing::Test {
protected:
    // The lambda reads the member at every call, so a test may change frameTime between two
    // Updates. It captures this, which is why the destructor must clear the seam before the
    // fixture is gone.
    AnimatedCursorsTest() { UI::Seams().frameTime = [this] { return frameTime; }; }
    ~AnimatedCursorsTest() override {
        // The images hold their container: the container's close empties it,
        // which breaks the cycle (it closes only once opened).
        for (const Ptr<Element>& layout : layouts) {
            for (const Ptr<Element>& image : layout->GetChildren()) {
                image->Close();
            }
            layout->Open();
            layout->Close();
        }
        UI::Seams().frameTime = nullptr;
    }
    // Keeps a reference to each layout so that the destructor can reach it and break its cycle; a
    // layout built without this method would miss that step.
    Ptr<Element> Layout(const char* name, std::initializer_list<const char*> frames) {
        layouts.push_back(AnimatedCursorsLayout(name, frames));
        return layouts.back();
    }
    // Cursor images open as elements, which needs a UI manager.
    UITest::Scope scope;
    double frameTime = 0.3;
    std::vector<Ptr<Element>> layouts;
};

TEST_F(AnimatedCursorsTest, AreRegisteredCursorsMadeByTheirClass) {
    const TestSupport::RegisteredClass classes[] = {
        {"BaseUseCursor", "BUSC", "Cursor"},
        {"BaseZoomCursor", "BZOC", "Cursor"},
        {"BaseBlendCursor", "BBLC", "Cursor"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
    EXPECT_EQ(Ptr<BaseUseCursor>(BaseUseCursor::Create())->GetName(), Util::String("use"));
}

TEST_F(AnimatedCursorsTest, TheGearsTurnOppositeWaysOnceEveryTwoSecondsOverTheArrow) {
    Ptr<BaseUseCursor> cursor = BaseUseCursor::Create();
    Ptr<Element> layout = Layout("round_use", {"arrow", "gear_1", "gear_2"});
    cursor->AddChild(layout);
    EXPECT_EQ(cursor->GetName(), Util::String("round_use"));  // takes the layout's name
    frameTime = 0.5;
    cursor->Update();
    // A full turn takes 2 s, which is 180 degrees a second: 0.5 s gives 90, and the second gear
    // gets the same angle negated.
    EXPECT_FLOAT_EQ(layout->FindChild("gear_1")->GetAngle(), 90.0f);
    EXPECT_FLOAT_EQ(layout->FindChild("gear_2")->GetAngle(), -90.0f);
    EXPECT_EQ(layout->FindChild("gear_1")->GetLayer(), 2000000);
    EXPECT_EQ(layout->FindChild("gear_2")->GetLayer(), 1900000);
    EXPECT_EQ(layout->FindChild("arrow")->GetLayer(), 1800000);
    frameTime = 1.5;
    cursor->Update();  // 2.0 s: the turn is drawn whole, then the clock starts again
    EXPECT_FLOAT_EQ(layout->FindChild("gear_1")->GetAngle(), 360.0f);
    EXPECT_FLOAT_EQ(cursor->GetAnimationTime(), 0.0f);
    frameTime = 0.25;
    cursor->Update();
    EXPECT_FLOAT_EQ(layout->FindChild("gear_2")->GetAngle(), -45.0f);
}

// The clock restarts at zero and drops the excess. Three steps of 0.75 s reach 2.25 s, drawn as
// 2.25 * 180 = 405 degrees, and the next step gives 0.75 * 180 = 135; carrying the extra 0.25 s
// over would give 180.
TEST_F(AnimatedCursorsTest, AUseCursorWithOneGearStillWrapsItsClockAndMissingFramesAreSkipped) {
    Ptr<BaseUseCursor> cursor = BaseUseCursor::Create();
    Ptr<Element> layout = Layout("use", {"gear_1"});  // no second gear, no arrow
    cursor->AddChild(layout);
    frameTime = 0.75;
    for (int i = 0; i < 3; i++) {
        cursor->Update();
    }
    EXPECT_FLOAT_EQ(cursor->GetAnimationTime(), 0.0f);  // 2.25 s wrapped
    EXPECT_FLOAT_EQ(layout->FindChild("gear_1")->GetAngle(), 405.0f);
    cursor->Update();
    EXPECT_FLOAT_EQ(layout->FindChild("gear_1")->GetAngle(), 135.0f);

    // Neither layout below holds the frame its cursor animates, so these Updates must cope with
    // finding none. The blend clock still advances by the 0.75 s left in frameTime.
    Ptr<BaseZoomCursor> zoom = BaseZoomCursor::Create();
    zoom->AddChild(Layout("talk", {"arrow"}));
    zoom->Update();
    Ptr<BaseBlendCursor> blend = BaseBlendCursor::Create();
    blend->AddChild(Layout("perehod", {"arrow"}));
    blend->Update();
    EXPECT_FLOAT_EQ(blend->GetAnimationTime(), 0.75f);
}

TEST_F(AnimatedCursorsTest, TheZoomFramePulsesFromItsSizeOverOnePeriod) {
    Ptr<BaseZoomCursor> zoom = BaseZoomCursor::Create();
    Ptr<Element> layout = Layout("zoom_in", {"arrow", "zoom"});
    zoom->AddChild(layout);
    // The base size is taken from the frame when the layout is added, before any Update, and later
    // sizes are multiples of it rather than of the last drawn size.
    EXPECT_EQ(zoom->GetBaseSize().x(), 40.0f);
    const Ptr<Element> frame = layout->FindChild("zoom");
    struct Step {
        double dt;
        float scale;
        float clockAfter;
    };
    // Past the 1.2 s period the sine turns negative, so the frame is drawn above full size once
    // before the restart: at 1.25 s the scale is about 1.039.
    const float late = 1.0f - 0.3f * std::sin(3.14159265f * 1.25f / 1.2f);
    // The rows run in order on one cursor, each starting from the clock the row before left, so
    // reordering them changes the expected values.
    const Step steps[] = {
        {0.0, 1.0f, 0.0f},     // the start: full size
        {0.6, 0.7f, 0.6f},     // the middle: 70 %
        {0.6, 1.0f, 0.0f},     // 1.2 s: full again, the period restarts
        {1.19, 1.0f - 0.3f * std::sin(3.14159265f * 1.19f / 1.2f), 1.19f},
        {0.06, late, 0.0f},    // 1.19 -> 1.25: slightly larger, then restarted
        {0.1, 1.0f - 0.3f * std::sin(3.14159265f * 0.1f / 1.2f), 0.1f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dt);
        frameTime = step.dt;
        zoom->Update();
        EXPECT_NEAR(frame->GetSize().x(), 40.0f * step.scale, 1e-3f);
        EXPECT_NEAR(frame->GetSize().y(), 20.0f * step.scale, 1e-3f);
        EXPECT_NEAR(zoom->GetAnimationTime(), step.clockAfter, 1e-5f);
    }
    EXPECT_GT(late, 1.03f);
}

TEST_F(AnimatedCursorsTest, TheTransferFrameTurnsBlueAtHalfPeriod) {
    Ptr<BaseBlendCursor> blend = BaseBlendCursor::Create();
    Ptr<Element> layout = Layout("perehod", {"arrow", "transfer"});
    blend->AddChild(layout);
    // Half of the 1.2 s period, where the tint is strongest: red falls to 0.8 and green to 0.7
    // while blue and alpha stay at 1.
    frameTime = 0.6;
    blend->Update();
    const Math::float4 tint = layout->FindChild("transfer")->GetColor();
    EXPECT_NEAR(tint.x(), 0.8f, 1e-4f);
    EXPECT_NEAR(tint.y(), 0.7f, 1e-4f);
    EXPECT_EQ(tint.z(), 1.0f);
    EXPECT_EQ(tint.w(), 1.0f);
    blend->Update();  // 1.2 s: untinted, restarted
    EXPECT_NEAR(layout->FindChild("transfer")->GetColor().x(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(blend->GetAnimationTime(), 0.0f);
}

// The real game clock: while it is paused every frame stands where it was.
TEST_F(AnimatedCursorsTest, APausedGameClockFreezesEveryCursor) {
    // Without the seam the cursors take their time from the GameTimeSource made next. The
    // destructor clears the seam again, which does no harm.
    UI::Seams().frameTime = nullptr;
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    time->UpdateTime(0.5, 1);
    Ptr<BaseUseCursor> use = BaseUseCursor::Create();
    Ptr<Element> useLayout = Layout("use", {"arrow", "gear_1", "gear_2"});
    use->AddChild(useLayout);
    Ptr<BaseZoomCursor> zoom = BaseZoomCursor::Create();
    Ptr<Element> zoomLayout = Layout("zoom_out", {"arrow", "zoom"});
    zoom->AddChild(zoomLayout);
    Ptr<BaseBlendCursor> blend = BaseBlendCursor::Create();
    Ptr<Element> blendLayout = Layout("perehod", {"arrow", "transfer"});
    blend->AddChild(blendLayout);
    const auto updateAll = [&] {
        use->Update();
        zoom->Update();
        blend->Update();
    };
    updateAll();
    const float angle = useLayout->FindChild("gear_1")->GetAngle();
    const float width = zoomLayout->FindChild("zoom")->GetSize().x();
    const float red = blendLayout->FindChild("transfer")->GetColor().x();
    EXPECT_FLOAT_EQ(angle, 90.0f);

    // The clock is still fed 0.5 s while paused. Two rounds of Update follow, so a cursor that
    // kept reusing the last frame time would move and break the exact comparisons.
    time->Pause();
    time->UpdateTime(0.5, 2);
    updateAll();
    updateAll();
    EXPECT_EQ(useLayout->FindChild("gear_1")->GetAngle(), angle);
    EXPECT_EQ(zoomLayout->FindChild("zoom")->GetSize().x(), width);
    EXPECT_EQ(blendLayout->FindChild("transfer")->GetColor().x(), red);

    time->Continue();
    time->UpdateTime(0.25, 3);
    updateAll();
    // 0.5 s before the pause plus 0.25 s after it make 0.75 s, or 135 degrees; counting the paused
    // 0.5 s as well would give 225.
    EXPECT_FLOAT_EQ(useLayout->FindChild("gear_1")->GetAngle(), 135.0f);
}

} // namespace
