#include "graphics/input/InputServer.h"

#include "graphics/Display.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/display/DisplayDevice.h"
#include "graphics/input/Key.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/WindowSystem.h"
#include "platform/gfx/sdl/SdlInputFeeder.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"

#include <gtest/gtest.h>

namespace {

namespace Gfx = Platform::Gfx;

// The main window on SDL's offscreen driver with the input server attached.
class InputWindowTest : public ::testing::Test {
protected:
    InputWindowTest() {
        _graphics = Graphics::GraphicsInterface::Create();
        _graphics->Open();
        _display = Graphics::Display::Create();
        _display->SetWindowTitle("Corvane");
        _display->Open();
        _input = Input::InputServer::Create();
        _input->Open();
    }
    ~InputWindowTest() override {
        _input->Close();
        _input = nullptr;
        _display = nullptr;
        _graphics->Close();
    }
    // What the window procedure gets from the window system.
    void Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        Gfx::Backend::Current().GetWindowSystem().SendMessage(Window(), message, wParam, lParam);
    }
    Gfx::WindowHandle Window() const { return CoreGraphics::DisplayDevice::Instance()->GetWindowHandle(); }
    // The graphics unit's order: the input's begin-frame step, then the graphics frame.
    void Frame() {
        _input->BeginFrame();
        _input->OnFrame();
        _graphics->DoWork();
        _input->EndFrame();
    }

    TestSupport::ReportRecorder _reports;
    TestSupport::ShaderDataScope _shaderData;
    Ptr<Graphics::GraphicsInterface> _graphics;
    Ptr<Graphics::Display> _display;
    Ptr<Input::InputServer> _input;
};

TEST_F(InputWindowTest, WindowEventsReachTheDevicesTheNextFrame) {
    ASSERT_NE(Window(), nullptr);
    Frame();
    const int keyA = Input::Key::FromString("A");
    const Input::Keyboard& keyboard = *_input->GetDefaultKeyboard();
    Send(Gfx::Msg::KeyDown, 'A');
    Send(Gfx::Msg::KeyUp, 'A');
    EXPECT_FALSE(keyboard.KeyHeld(keyA));  // queued until the next frame
    Frame();
    EXPECT_TRUE(keyboard.KeyWentDown(keyA));
    EXPECT_TRUE(keyboard.KeyWentUp(keyA));
    Frame();
    EXPECT_FALSE(keyboard.KeyHeld(keyA));
    EXPECT_FALSE(keyboard.KeyWentUp(keyA));

    Send(Gfx::Msg::KillFocus);
    Frame();
    EXPECT_TRUE(_input->GetDefaultMouse()->IsFocusLost());
    Send(Gfx::Msg::SetFocus);
    Frame();
    EXPECT_FALSE(_input->GetDefaultMouse()->IsFocusLost());
    EXPECT_FALSE(_input->IsQuitRequested());
}

// SDL events pushed before the pump take the player's whole road: the event
// translation, the window procedure, the display event queue, the input server.
TEST_F(InputWindowTest, SdlEventsPumpedByTheFrameShowUpTheNextFrame) {
    using Feeder = Gfx::SdlInputFeeder;
    Frame();
    const Input::Keyboard& keyboard = *_input->GetDefaultKeyboard();
    const Input::Mouse& mouse = *_input->GetDefaultMouse();
    ASSERT_TRUE(Feeder::MoveMouse(Window(), 300, 200));
    ASSERT_TRUE(Feeder::Button(Window(), 0, true, 300, 200));
    ASSERT_TRUE(Feeder::Key(Window(), Gfx::VirtualKey::Space, true));
    ASSERT_TRUE(Feeder::Text(Window(), "h"));
    ASSERT_TRUE(Feeder::Text(Window(), "i"));
    Frame();  // pumped into the queue
    EXPECT_FALSE(mouse.ButtonHeld(0));
    Frame();  // handled at the start of this frame
    EXPECT_EQ(mouse.GetPixelPosition(), Math::float2(300.0f, 200.0f));
    EXPECT_TRUE(mouse.IsCursorInClientArea());
    EXPECT_TRUE(mouse.ButtonWentDown(0));
    EXPECT_TRUE(keyboard.KeyWentDown(Input::Key::FromString("Space")));
    EXPECT_STREQ(keyboard.GetCharInput().AsCharPtr(), "hi");

    ASSERT_TRUE(Feeder::Button(Window(), 0, false, 310, 210));
    ASSERT_TRUE(Feeder::Key(Window(), Gfx::VirtualKey::Space, false));
    Frame();
    Frame();
    EXPECT_TRUE(mouse.ButtonWentUp(0));
    EXPECT_EQ(mouse.GetPixelPosition(), Math::float2(310.0f, 210.0f));
    EXPECT_TRUE(keyboard.KeyWentUp(Input::Key::FromString("Space")));
    EXPECT_TRUE(keyboard.AnyKeyWentUp());
}

// The close request as the window procedure reports it. (A real close
// message also destroys the window, and the render device cannot be closed
// after that on this driver; see the closing note.)
TEST_F(InputWindowTest, ClosingTheWindowRaisesTheQuitRequest) {
    Frame();
    CoreGraphics::DisplayDevice::Instance()->NotifyEventHandlers(
        CoreGraphics::DisplayEvent(CoreGraphics::DisplayEvent::CloseRequested));
    EXPECT_FALSE(_input->IsQuitRequested());
    for (int frame = 0; frame < 2; frame++) {
        Frame();
        EXPECT_TRUE(_input->IsQuitRequested());  // and it stays set
    }
}

} // namespace
