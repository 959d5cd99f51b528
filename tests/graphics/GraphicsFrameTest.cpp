#include "OffscreenGraphics.h"

#include "graphics/UIRendererSeams.h"
#include "graphics/display/DisplayDevice.h"
#include "platform/EnvScope.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/sdl/SdlBackend.h"
#include "render/RenderDevice.h"
#include "render/RenderTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace Gfx = Platform::Gfx;

// The program's graphics frame headless on SDL's offscreen driver: the
// interface, the display's setup, then 60 frames in which a stand-in for the
// UI renderer clears the default render target; the last one reads it back.
TEST(GraphicsFrameTest, SixtyFramesOnTheOffscreenDevice) {
    GraphicsTest::OffscreenGraphics offscreen;
    const Ptr<Graphics::GraphicsHandler>& handler = offscreen.GetHandler();
    ASSERT_TRUE(handler->AreDevicesOpen());
    ASSERT_NE(handler->GetDisplayDevice()->GetWindowHandle(), nullptr);
    Ptr<CoreGraphics::RenderDevice> device = handler->GetRenderDevice();

    std::vector<double> times;
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    const std::function<void(double)> saved = Graphics::UIRenderer().renderFrame;
    Graphics::UIRenderer().renderFrame = [&](double timeSec) {
        times.push_back(timeSec);
        Ptr<CoreGraphics::RenderTarget> target = device->GetDefaultRenderTarget();
        target->SetClearFlags(Base::RenderTargetBase::ClearColor);
        target->SetClearColor(1.0f, 0.5f, 0.25f, 1.0f);
        device->BeginPass(target, nullptr);
        device->EndPass();
        if (times.size() == 60) {
            Gfx::Ref<Gfx::Surface> backBuffer;
            device->GetDirect3DDevice()->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out());
            Gfx::Extensions::ReadSurface(backBuffer.Get(), width, height, pixels);
        }
    };
    for (int frame = 0; frame < 60; ++frame) {
        offscreen.graphics->DoWork();
    }
    Graphics::UIRenderer().renderFrame = saved;

    ASSERT_EQ(times.size(), 60u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i], times[i - 1]);
    }
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    ASSERT_EQ(pixels.size(), size_t{1024} * 768 * 4);
    for (const size_t at : {size_t{0}, (size_t{384} * 1024 + 512) * 4, pixels.size() - 4}) {
        EXPECT_EQ(std::vector<int>(pixels.begin() + at, pixels.begin() + at + 3), (std::vector<int>{63, 127, 255}))
            << at;  // B, G, R
    }
}

// Without a second OpenGL context a big picture's storage is made on the
// main thread, in the frame that first draws it: the log says so once, and
// why; with one it says nothing of it.
TEST(GraphicsFrameTest, TheLogSaysWhenBigPicturesGetTheirStorageOnTheMainThread) {
    const std::string line = "\nOpenGL: big pictures get their storage on the main thread, in the frame that first sends them "
                             "up (a second context was not asked for)\n";
    for (const bool oneContext : {false, true}) {
        SCOPED_TRACE(oneContext ? "one context" : "two contexts");
        Gfx::SdlBackend::OneContextOnly() = oneContext;
        size_t said = 0;
        size_t mentions = 0;
        {
            GraphicsTest::OffscreenGraphics offscreen;
            for (const TestSupport::ReportRecorder::Report& report : offscreen.reports.GetReports()) {
                said += report.kind == Core::ReportKind::Print && report.text == line ? 1 : 0;
                mentions += report.text.find("main thread") != std::string::npos ? 1 : 0;
            }
        }
        Gfx::SdlBackend::OneContextOnly() = false;
        EXPECT_EQ(said, oneContext ? 1u : 0u);
        EXPECT_EQ(mentions, said);
    }
}

// A driver below OpenGL 3.3 refuses the device: the result code alone tells a
// player nothing, the version the driver offers does.
TEST(GraphicsFrameDeathTest, AnOpenGLBelowThreePointThreeNamesTheVersionOffered) {
    struct Case { const char* version; const char* says; };
    const Case cases[] = {
        {"2.1", "Failed to create Direct3D device object: D3DERR_NOTAVAILABLE! OpenGL 3\\.3 is needed, the driver offers 2\\.1\\.\n"},
        {"3.0", "Failed to create Direct3D device object: D3DERR_NOTAVAILABLE! OpenGL 3\\.3 is needed, the driver offers 3\\.0\\.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        PlatformTest::EnvScope older("MESA_GL_VERSION_OVERRIDE", c.version);
        EXPECT_EXIT({ GraphicsTest::OffscreenGraphics offscreen; }, ::testing::ExitedWithCode(3), c.says);
    }
}

} // namespace
