#include "gameplay/BaseBlendCursor.h"
#include "gameplay/BaseUseCursor.h"
#include "gameplay/BaseZoomCursor.h"

#include "support/ClassRegistration.h"
#include "UITestScope.h"
#include "ui/UISeams.h"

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
        image->SetSize(Math::float2(40.0f, 20.0f));
        container->AttachChild(image);
    }
    return container;
}

// The game time the cursors advance by, one scripted frame per Update.
class AnimatedCursorsTest : public ::testing::Test {
protected:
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

TEST_F(AnimatedCursorsTest, TheGearsTurnOppositeWaysOnceEveryTwoSeconds) {
    Ptr<BaseUseCursor> cursor = BaseUseCursor::Create();
    Ptr<Element> layout = Layout("round_use", {"arrow", "gear_1", "gear_2"});
    cursor->AddChild(layout);
    EXPECT_EQ(cursor->GetName(), Util::String("round_use"));  // takes the layout's name
    cursor->Update();
    EXPECT_FLOAT_EQ(layout->FindChild("gear_1")->GetAngle(), 54.0f);
    EXPECT_FLOAT_EQ(layout->FindChild("gear_2")->GetAngle(), -54.0f);
    EXPECT_EQ(layout->FindChild("arrow")->GetLayer(), 1800000);
    frameTime = 0.0;  // a paused game time stands still
    cursor->Update();
    EXPECT_FLOAT_EQ(layout->FindChild("gear_1")->GetAngle(), 54.0f);
    frameTime = 1.8;
    cursor->Update();  // 2.1 s: the clock starts again
    EXPECT_FLOAT_EQ(cursor->GetAnimationTime(), 0.0f);
}

TEST_F(AnimatedCursorsTest, TheZoomFramePulsesFromItsSizeAndTheTransferFrameTowardsBlue) {
    Ptr<BaseZoomCursor> zoom = BaseZoomCursor::Create();
    Ptr<Element> zoomLayout = Layout("zoom_in", {"arrow", "zoom"});
    zoom->AddChild(zoomLayout);
    EXPECT_EQ(zoom->GetBaseSize().x(), 40.0f);
    frameTime = 0.6;
    zoom->Update();  // the middle of the period: 70 %
    EXPECT_NEAR(zoomLayout->FindChild("zoom")->GetSize().x(), 28.0f, 1e-3f);
    EXPECT_NEAR(zoomLayout->FindChild("zoom")->GetSize().y(), 14.0f, 1e-3f);

    Ptr<BaseBlendCursor> blend = BaseBlendCursor::Create();
    Ptr<Element> blendLayout = Layout("perehod", {"arrow", "transfer"});
    blend->AddChild(blendLayout);
    blend->Update();
    const Math::float4 tint = blendLayout->FindChild("transfer")->GetColor();
    EXPECT_NEAR(tint.x(), 0.8f, 1e-4f);
    EXPECT_NEAR(tint.y(), 0.7f, 1e-4f);
    EXPECT_EQ(tint.z(), 1.0f);
}

} // namespace
