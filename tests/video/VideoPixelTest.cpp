/*
 * Follows one video from its text description to pixels in the back buffer. The tool encodes the
 * file into the sandbox, the video server loads it, and the decoder fills its texture. Draw then
 * produces a quad and a batch, which are rendered with a real shader and read back. The order
 * matters: the file exists before it is loaded, the texture is there before decoding starts, and
 * everything made on the device is released before the graphics side closes.
 */
#include "video/Video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/UIRendererSeams.h"
#include "io/IoInterface.h"
#include "render/D3D9Texture.h"
#include "render/ManagedResource.h"
#include "render/RenderDevice.h"
#include "render/ShaderInstance.h"
#include "render/ShaderServer.h"
#include "render/ShaderVariable.h"
#include "render/VertexBuffer.h"
#include "support/PixelTestSupport.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"
#include "support/WaitFor.h"
#include "video/VideoServer.h"
#include "video/VideoSource.h"

namespace {

// A video picture drawn through the render device on SDL's offscreen driver
// with "shd:gui" over a back buffer cleared to blue: the left half of the
// picture is opaque red, the right half green at half alpha.
TEST(VideoPixelTest, APictureBlendsOverTheBackBufferWithItsAlpha) {
    TestSupport::ReportRecorder reports;
    TestSupport::ShaderDataScope shaderData;
    std::string error;
    // Colours are written as red, green, blue, alpha, so #00ff0080 is green with alpha 128 of 255.
    ASSERT_TRUE(VideoTool::VideoSource::Run("video halves\nsize 32 32\nrate 25\nframes 3\nalpha yes\n"
                                            "draw fill #00000000\ndraw rect 0 0 16 32 #ff0000ff\n"
                                            "draw rect 16 0 16 32 #00ff0080\nend\n",
                                            shaderData.GetSandbox() / "export_win32/video", error))
        << error;
    Ptr<IO::IoInterface> io = IO::IoInterface::Create();
    io->Open();
    Ptr<Graphics::GraphicsInterface> graphics = Graphics::GraphicsInterface::Create();
    graphics->Open();
    Ptr<Graphics::Display> display = Graphics::Display::Create();
    display->SetPortrait(false);
    display->SetFullscreen(false);
    display->Open();
    Ptr<CoreGraphics::RenderDevice> device = graphics->GetHandler()->GetRenderDevice();
    ASSERT_TRUE(device->IsOpen());
    Ptr<CoreGraphics::ShaderInstance> gui = graphics->GetHandler()->GetShaderServer()->CreateShaderInstance("shd:gui");
    std::string asked;
    // The lambda holds references to two locals of this test, so it must be taken out of the seam
    // again before they go out of scope.
    Graphics::UIRenderer().shaderInstance = [&](const char* name) {
        asked = name;
        return gui;
    };

    Ptr<Video> video = WonderVideo::VideoServer::Instance()->LoadVideo("video:halves/halves.ogv", "halves");
    // The texture arrives only while DoWork is being called, so the wait has to pump it on each
    // try.
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        graphics->DoWork();
        return video->GetManagedTexture()->GetResource().IsValid();
    }));
    video->SetupDecoders();
    video->Update(0.0);  // the first picture: decoded, not shown
    // At 25 pictures a second 0.08 s asks for picture 2, the first one that is shown.
    video->SetPlaybackTime(0.08);
    video->Update(0.08);
    ASSERT_TRUE(video->IsFrameReady());

    // The quad over the whole 1024 x 768 screen.
    std::vector<float> vertices(Video::kVerticesPerQuad * CoreUI::RenderBatch::kFloatsPerVertex);
    Util::Array<CoreUI::RenderBatch> batches;
    // The corners go in as top left, bottom left, bottom right, top right, in pixels with a depth
    // of 0.5.
    ASSERT_EQ(video->Draw(batches, 0, vertices.data(), Video::kVerticesPerQuad, Math::float4(0, 0, 0.5f, 1),
                          Math::float4(0, 768, 0.5f, 1), Math::float4(1024, 768, 0.5f, 1), Math::float4(1024, 0, 0.5f, 1),
                          Math::float4(1, 1, 1, 1), Math::matrix44::identity(), false),
              Video::kVerticesPerQuad);
    ASSERT_EQ(batches.Size(), 1);
    EXPECT_EQ(asked, "shd:fullscreen");  // the windowed 1024 x 768 screen's choice; drawn with "shd:gui" here
    ASSERT_EQ(batches[0].shader, gui);
    // The batch carries the managed wrapper. The shader variable needs the device texture inside
    // it, and no UI renderer runs here to bind it, so the test does.
    Ptr<Resources::ManagedResource> managed = batches[0].texture.Cast<Resources::ManagedResource>();
    gui->GetVariableBySemantic("DiffMap0")->SetTexture(managed->GetResource().Cast<Direct3D9::D3D9Texture>());

    Ptr<CoreGraphics::VertexBuffer> buffer = TestSupport::LoadUIVertices(vertices);

    ASSERT_TRUE(device->BeginFrame());
    Ptr<CoreGraphics::RenderTarget> target = device->GetDefaultRenderTarget();
    target->SetClearFlags(Base::RenderTargetBase::ClearColor);
    target->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    TestSupport::DrawTriangles(*device, target, gui, buffer, 0, Video::kVerticesPerQuad);
    // The clear was meant for this one frame, so the default target gets its flags back to zero.
    target->SetClearFlags(0);
    device->EndFrame();

    TestSupport::BackBufferPixels back;
    TestSupport::ReadBackBuffer(*device, back);
    ASSERT_FALSE(back.pixels.empty());
    struct Case {
        const char* where;
        uint32_t x;
        int blue, green, red;
    };
    // Red through YUV comes back as 253 or so; half-alpha green covers half the blue.
    const Case cases[] = {
        {"left: opaque red", back.width / 4, 0, 0, 253},
        {"right: green at half alpha over blue", back.width * 3 / 4, 127, 127, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The quarter points lie in the middle of each half, well away from the seam where red and
        // green share chroma.
        const uint8_t* p = back.At(c.x, back.height / 2);
        EXPECT_NEAR(p[0], c.blue, 4);
        EXPECT_NEAR(p[1], c.green, 4);
        EXPECT_NEAR(p[2], c.red, 4);
    }

    // The seam is global and outlives the test, so it is emptied first. The shader, vertex buffer
    // and video then go while the device still exists.
    Graphics::UIRenderer().shaderInstance = nullptr;
    gui->Discard();
    buffer->Unload();
    video->Close();
    display = nullptr;
    graphics->Close();
    io->Close();
}

} // namespace
