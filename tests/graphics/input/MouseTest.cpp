#include "graphics/input/Mouse.h"

#include <gtest/gtest.h>

namespace {

Input::InputEvent ButtonEvent(Input::InputEvent::Type type, uint32_t button, float x, float y) {
    Input::InputEvent event(type);
    event.SetMouseButton(button);
    event.SetPixelPosition(Math::float2(x, y));
    return event;
}

TEST(MouseTest, FocusLossAndMinimiseSetTheFlagUntilFocusReturns) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    EXPECT_FALSE(mouse->IsFocusLost());
    EXPECT_TRUE(mouse->IsCursorInClientArea());
    mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonDown, 0, 10.0f, 20.0f));
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::FocusLost));
    EXPECT_TRUE(mouse->IsFocusLost());
    // The held button is let go in this frame.
    EXPECT_FALSE(mouse->ButtonHeld(0));
    EXPECT_TRUE(mouse->ButtonWentUp(0));
    mouse->OnBeginFrame();
    EXPECT_TRUE(mouse->IsFocusLost());
    mouse->OnEvent(Input::InputEvent(Input::InputEvent::FocusGained));
    EXPECT_FALSE(mouse->IsFocusLost());
}

TEST(MouseTest, ButtonsFollowTheFrameRuleAndCarryThePosition) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonDown, 0, 100.0f, 200.0f));
    EXPECT_TRUE(mouse->ButtonWentDown(0));
    EXPECT_TRUE(mouse->ButtonHeld(0));
    mouse->OnBeginFrame();
    mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonUp, 0, 512.0f, 384.0f));
    EXPECT_TRUE(mouse->ButtonWentUp(0));
    EXPECT_TRUE(mouse->ButtonHeld(0));
    EXPECT_EQ(mouse->GetPixelPosition().x(), 512.0f);
    EXPECT_EQ(mouse->GetNormalizedPosition().y(), 0.5f);
    mouse->OnBeginFrame();
    EXPECT_FALSE(mouse->ButtonHeld(0));
    EXPECT_FALSE(mouse->ButtonWentUp(0));
}

TEST(MouseTest, ButtonsOutsideTheThreeChangeNothing) {
    Ptr<Input::Mouse> mouse = Input::Mouse::Create();
    mouse->OnAttach();
    for (uint32_t button : {3u, 4u, 0xFFFFFFFFu}) {
        mouse->OnEvent(ButtonEvent(Input::InputEvent::MouseButtonDown, button, 5.0f, 5.0f));
        EXPECT_FALSE(mouse->ButtonHeld(static_cast<int>(button)));
    }
    for (int button = 0; button < Base::MouseBase::kNumButtons; button++) {
        EXPECT_FALSE(mouse->ButtonWentDown(button));
    }
    EXPECT_EQ(mouse->GetPixelPosition().x(), 0.0f);
}

} // namespace
