/*
 * Exercises the UI renderer through the graphics interface, by sending messages and running
 * frames. One test runs on a fake backend whose call log it can count; the other opens a real
 * device, runs sixty frames and reads a pixel back. The fixture places the fonts and opens the IO
 * first, then the test body opens the graphics interface and after it the display, which is the
 * step that opens the renderer and its servers.
 */
#include "coreui/UIRendererServers.h"

#include "foundation/core/CoreServer.h"
#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/MagicChangeImage.h"
#include "graphics/SetFullScreen.h"
#include "graphics/SetCursorElement.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "io/IoInterface.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/RenderDevice.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace {

namespace Gfx = Platform::Gfx;

// The graphics side with the UI renderer linked in; textures load through the IO thread.
class UIRendererAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text drawn below names the default font, which the data must hold.
        namespace fs = std::filesystem;
        const fs::path fonts = fs::path(_shaderData.GetSandbox().Path()) / "export_win32/fonts";
        fs::create_directories(fonts);
        const fs::path fixtures = fs::path(CORVANE_TEST_DATA) / "coreui";
        // copy_file without options throws if the target exists, so the sandbox must not hold
        // these fonts yet.
        fs::copy_file(fixtures / "three.fnt", fonts / "default.fnt");
        fs::copy_file(fixtures / "three.dds", fonts / "three.dds");
        _io->Open();
    }
    // Called by the test body and not by SetUp, so that a test can install its own backend before
    // anything graphical is created.
    void Open(bool fullscreen) {
        _graphics = Graphics::GraphicsInterface::Create();
        _graphics->Open();
        _display = Graphics::Display::Create();
        _display->SetPortrait(false);
        _display->SetFullscreen(fullscreen);
        _display->SetWindowTitle("Corvane");
        _display->Open();
    }
    void TearDown() override {
        _display = nullptr;
        // Null when the test body has already closed and released the interface, or failed before
        // creating it.
        if (_graphics) {
            _graphics->Close();
        }
        _graphics = nullptr;
        _io->Close();
    }
    CoreUI::UIRendererServers& Servers() { return CoreUI::UIRendererServers::Instance(); }

    TestSupport::ReportRecorder _reports;
    TestSupport::ShaderDataScope _shaderData;
    // Created with the fixture but opened only at the end of SetUp, once the font files are in
    // place.
    Ptr<IO::IoInterface> _io = IO::IoInterface::Create();
    Ptr<Graphics::GraphicsInterface> _graphics;
    Ptr<Graphics::Display> _display;
};

TEST_F(UIRendererAdapterTest, HandlerDrivesTheRendererAndItsServers) {
    Gfx::DisplayFacts facts;
    facts.desktop = {1920, 1080, 60, Gfx::Format::X8R8G8B8};
    facts.monitors = {{0, 0, 1920, 1080}};
    Gfx::FakeBackend backend(facts);
    // Must precede GraphicsInterface::Create, so that the display and device opened below belong
    // to the fake.
    Gfx::ScopedBackend scope(backend);
    _graphics = Graphics::GraphicsInterface::Create();
    _graphics->Open();
    ASSERT_TRUE(Servers().GetRenderer());
    EXPECT_EQ(CoreUI::CoreUIRenderer::Instance(), Servers().GetRenderer().Get());
    EXPECT_FALSE(Servers().GetRenderer()->IsOpen());
    _display = Graphics::Display::Create();
    _display->SetFullscreen(false);
    _display->Open();
    EXPECT_TRUE(Servers().GetRenderer()->IsOpen());
    EXPECT_TRUE(Servers().GetFontServer()->IsOpen());
    EXPECT_TRUE(Servers().GetMagicServer()->IsOpen());

    _graphics->DoWork();
    EXPECT_DOUBLE_EQ(Servers().GetRenderer()->GetLastRenderTime(),
                     _graphics->GetHandler()->GetFrameSyncTimer()->GetTime());
    // The renderer sets no clear flags: nothing clears the back buffer.
    EXPECT_EQ(backend.GetLog().Count("Device::Clear"), 0u);

    // The cursor messages go to the CoreUI graphics handler, which takes them.
    EXPECT_TRUE(_graphics->Send(Graphics::SetCursorElement::Create()));
    EXPECT_TRUE(_graphics->Send(Graphics::LinkElementToCursor::Create()));
    EXPECT_TRUE(_graphics->Send(Graphics::UnLinkElementFromCursor::Create()));
    // A plain message is refused, which shows that the true results above mean a handler took the
    // message.
    EXPECT_FALSE(_graphics->Send(Messaging::Message::Create()));

    // No particle element has that id; the pointer-sized value travels whole.
    Ptr<Graphics::MagicChangeImage> change = Graphics::MagicChangeImage::Create();
    // The value needs 45 bits: cut to 32 it would come back as 0x56789ABC.
    change->SetValue3(static_cast<intptr_t>(0x123456789ABCLL));
    EXPECT_EQ(change->GetValue3(), static_cast<intptr_t>(0x123456789ABCLL));
    _reports.Clear();
    // Send returns true although the change fails: the result says the message was taken, and only
    // the report tells of the failure.
    EXPECT_TRUE(_graphics->Send(change));
    EXPECT_EQ(_reports.Printed(), "\nEmitter change FAILED! Can't find particle or it's not created yet!\n");

    // A switch empties the font server's layout cache; the device loss reaches the renderer.
    {
        Util::Array<CoreUI::RenderBatch> batches;
        // Room for 6 vertices of 9 floats, 54 in all, matching the 6 passed last to DrawText.
        float vertices[6 * 9];
        UIElementRenderData text = UIElementRenderData::Text(7, 1, Math::float4(0, 0, 0, 1), Math::float4(100, 20, 0, 1), 1,
                                                             "default", Math::float4(1, 1, 1, 1), "", 0, 0.0f);
        // Called for its side effect, the cached layout; the batches and vertices are thrown away.
        Servers().GetFontServer()->DrawText(batches, 0, vertices, text, 1.0f, Math::matrix44::identity(), 6);
        EXPECT_EQ(Servers().GetFontServer()->GetNumTextLayouts(), 1);
    }
    Ptr<Graphics::SetFullScreen> full = Graphics::SetFullScreen::Create();
    full->SetFullscreen(true);
    // Cleared so that the lost-device text found below can only come from this switch.
    _reports.Clear();
    _graphics->Send(full);
    EXPECT_EQ(Servers().GetFontServer()->GetNumTextLayouts(), 0);
    EXPECT_NE(_reports.Printed().find("Win360CoreUIRenderer::OnLostDevice"), std::string::npos);

    _graphics->Close();
    _graphics = nullptr;
    // The servers object can still be reached after the interface is gone, but it must no longer
    // hold a renderer.
    EXPECT_FALSE(Servers().GetRenderer());
    EXPECT_EQ(CoreUI::CoreUIRenderer::Instance(), nullptr);
}

// The real window system and drawing device on SDL's offscreen driver.
TEST_F(UIRendererAdapterTest, SixtyFramesOnTheOffscreenDisplay) {
    Open(false);
    Ptr<CoreGraphics::RenderDevice> device = _graphics->GetHandler()->GetRenderDevice();
    ASSERT_TRUE(device->IsOpen());
    // Nothing is asserted inside the loop: the frames have to complete and leave a device that
    // still begins a frame.
    for (int frame = 0; frame < 60; ++frame) {
        _graphics->DoWork();
    }
    // Draw into the back buffer through the default render target, then read it back.
    ASSERT_TRUE(device->BeginFrame());
    Ptr<CoreGraphics::RenderTarget> target = device->GetDefaultRenderTarget();
    // The pass draws nothing, so this clear is what puts the known colour into the back buffer.
    target->SetClearFlags(Base::RenderTargetBase::ClearColor);
    target->SetClearColor(1.0f, 0.5f, 0.25f, 1.0f);
    device->BeginPass(target, nullptr);
    device->EndPass();
    device->EndFrame();
    Gfx::Ref<Gfx::Surface> backBuffer;
    ASSERT_EQ(device->GetDirect3DDevice()->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out()), Gfx::Results::Ok);
    Gfx::SurfaceDesc desc;
    backBuffer->GetDesc(desc);
    EXPECT_EQ(desc.width, static_cast<uint32_t>(device->GetPresentParameters().backBufferWidth));
    Gfx::LockedRect locked;
    ASSERT_EQ(backBuffer->LockRect(locked, nullptr, Gfx::LockFlags::ReadOnly), Gfx::Results::Ok);
    const uint8_t* pixel = static_cast<const uint8_t*>(locked.bits);
    // Bytes lie in the order blue, green, red, alpha, with fractions cut off: 0.25 * 255 = 63.75
    // gives 63, 0.5 * 255 = 127.5 gives 127. EXPECT rather than ASSERT lets a mismatch still reach
    // the unlock.
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{63, 127, 255, 255}));
    backBuffer->UnlockRect();
}

} // namespace
