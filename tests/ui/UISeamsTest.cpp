/*
 * Checks what the UI reads for the mouse and the frame time while no seam function is installed.
 * Both tests first assert that their seam is empty, since an installed function would answer
 * instead of the input server or the time source. They then compare the reading without a source
 * with the readings a live one gives.
 */
#include "ui/UISeams.h"

#include <gtest/gtest.h>

#include "game/GameTimeSource.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"

namespace {

// With the seams empty, the UI reads the input server's default mouse.
TEST(UISeamsTest, TheMouseIsTheInputServersDefaultMouse) {
    ASSERT_FALSE(UI::Seams().mouse);
    EXPECT_EQ(UI::Mouse(), nullptr);  // no input server
    Ptr<Input::InputServer> server = Input::InputServer::Create();
    EXPECT_EQ(UI::Mouse(), nullptr);  // not open: no mouse yet
    server->Open();
    server->BeginFrame();
    Input::InputEvent down(Input::InputEvent::MouseButtonDown);
    down.SetMouseButton(1);
    down.SetPixelPosition(Math::float2(300.0f, 200.0f));
    server->PutEvent(down);
    server->EndFrame();

    const UI::MouseReading* mouse = UI::Mouse();
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->pixelPosition, Math::float2(300.0f, 200.0f));
    EXPECT_FALSE(mouse->wentDown[0]);
    EXPECT_TRUE(mouse->wentDown[1]);
    EXPECT_TRUE(mouse->held[1]);
    EXPECT_FALSE(mouse->wentUp[1]);
    EXPECT_FALSE(mouse->focusLost);

    // Focus loss gets a frame of its own, after the first frame has shown the flag clear.
    server->BeginFrame();
    server->PutEvent(Input::InputEvent(Input::InputEvent::FocusLost));
    server->EndFrame();
    EXPECT_TRUE(UI::Mouse()->focusLost);  // the pause state the canvases stop for
    server->Close();
}

TEST(UISeamsTest, TheFrameTimeIsTheGameTimeSourcesAndZeroWithoutOne) {
    ASSERT_FALSE(UI::Seams().frameTime);
    EXPECT_EQ(UI::FrameTime(), 0.0);
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    // 0.25 is exact in binary, so the doubles can be compared for equality.
    time->UpdateTime(0.25, 1);
    EXPECT_EQ(UI::FrameTime(), 0.25);
    time->Pause();
    EXPECT_EQ(UI::FrameTime(), 0.0);
}

} // namespace
