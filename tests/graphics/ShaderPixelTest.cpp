/*
 * Draws two overlapping batches into the back buffer and reads the pixels back to check how two
 * shaders blend. One vertex buffer holds both quads, and a start index picks the six vertices of
 * each batch. The first batch clears the target and the second must not, so the result depends on
 * the order of drawing. The pixels are read after EndFrame, and one point in each half is compared
 * with sums worked out by hand.
 */
#include "OffscreenGraphics.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/Texture.h"
#include "render/PrimitiveTopology.h"
#include "render/RenderDevice.h"
#include "render/ShaderInstance.h"
#include "render/ShaderServer.h"
#include "render/ShaderVariable.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "support/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

namespace Gfx = Platform::Gfx;

// Two batches through the render device on SDL's offscreen driver, with the
// demo shaders: a textured alpha-blended quad over the left half, then an
// additive quad over the whole picture.
TEST(ShaderPixelTest, TwoBatchesBlendAsTheirShadersSay) {
    // Declared first, so it is destroyed last: the pointers below are released before its
    // destructor closes the graphics interface.
    GraphicsTest::OffscreenGraphics offscreen;
    Ptr<CoreGraphics::RenderDevice> device = offscreen.GetHandler()->GetRenderDevice();
    ASSERT_TRUE(device->IsOpen());

    // A 2 x 2 texture of one colour: B 50, G 100, R 200, A 255.
    Gfx::Texture* deviceTexture = nullptr;
    ASSERT_TRUE(Gfx::Succeeded(Gfx::Extensions::CreateTexture(device->GetDirect3DDevice(), 2, 2, 1, 0, Gfx::Format::A8R8G8B8,
                                                              Gfx::Pool::Managed, &deviceTexture)));
    Gfx::LockedRect locked;
    ASSERT_TRUE(Gfx::Succeeded(deviceTexture->LockRect(0, locked, nullptr, 0)));
    for (int row = 0; row < 2; ++row) {
        // Rows are stepped by the pitch, which may be larger than the 2 * 4 = 8 bytes of texels in
        // a row. An A8R8G8B8 texel lies in memory as blue, green, red, alpha.
        uint8_t* texel = static_cast<uint8_t*>(locked.bits) + row * locked.pitch;
        for (int i = 0; i < 2; ++i) {
            texel[i * 4 + 0] = 50;
            texel[i * 4 + 1] = 100;
            texel[i * 4 + 2] = 200;
            texel[i * 4 + 3] = 255;
        }
    }
    deviceTexture->UnlockRect(0);
    Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
    texture->SetupFromD3D9Texture(deviceTexture);

    // Position, colour, texture coordinate; two quads as triangle lists, in clip space.
    auto quad = [](std::vector<float>& v, float left, float right, float grey) {
        const float corners[6][4] = {{left, 1, 0, 0}, {right, 1, 1, 0}, {left, -1, 0, 1},
                                     {right, 1, 1, 0}, {right, -1, 1, 1}, {left, -1, 0, 1}};
        for (const auto& c : corners) {
            // Nine floats to a vertex: three for position, four for colour, two for texture
            // coordinate. Six corners make 54 floats, so the second quad starts at float 54, which
            // is vertex 6.
            v.insert(v.end(), {c[0], c[1], 0.5f, grey, grey, grey, 1.0f, c[2], c[3]});
        }
    };
    std::vector<float> vertices;
    quad(vertices, -1.0f, 0.0f, 1.0f);
    quad(vertices, -1.0f, 1.0f, 0.2f);
    Ptr<CoreGraphics::VertexBuffer> buffer = TestSupport::LoadUIVertices(vertices);

    Ptr<CoreGraphics::ShaderServer> shaders = offscreen.GetHandler()->GetShaderServer();
    Ptr<CoreGraphics::ShaderInstance> gui = shaders->CreateShaderInstance("shd:gui");
    Ptr<CoreGraphics::ShaderInstance> intense = shaders->CreateShaderInstance("shd:w2dparticle_intense");
    gui->GetVariableBySemantic("DiffMap0")->SetTexture(texture);

    ASSERT_TRUE(device->BeginFrame());
    Ptr<CoreGraphics::RenderTarget> target = device->GetDefaultRenderTarget();
    target->SetClearFlags(Base::RenderTargetBase::ClearColor);
    target->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const Ptr<CoreGraphics::ShaderInstance> batches[] = {gui, intense};
    for (int batch = 0; batch < 2; ++batch) {
        TestSupport::DrawTriangles(*device, target, batches[batch], buffer, static_cast<uint32_t>(batch * 6), 6);
        // From here on nothing is cleared; with the colour flag still set, the second batch would
        // lose the pixels of the first.
        target->SetClearFlags(0);
    }
    device->EndFrame();

    TestSupport::BackBufferPixels back;
    TestSupport::ReadBackBuffer(*device, back);
    ASSERT_FALSE(back.pixels.empty());
    const uint32_t width = back.width;
    const uint32_t height = back.height;
    auto bgr = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = back.At(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Allows a difference of 2 in each channel for rounding. The highest expected value is 200 +
    // 51 = 251, so no sum is cut off at 255.
    auto near = [](const std::vector<int>& got, const std::vector<int>& want) {
        for (size_t i = 0; i < want.size(); ++i) {
            if (std::abs(got[i] - want[i]) > 2) {
                return false;
            }
        }
        return true;
    };
    // Left: the texture, plus 0.2 white added; right: only the addition.
    EXPECT_TRUE(near(bgr(width / 4, height / 2), {50 + 51, 100 + 51, 200 + 51}))
        << bgr(width / 4, height / 2)[0] << " " << bgr(width / 4, height / 2)[1] << " " << bgr(width / 4, height / 2)[2];
    // The first quad ends at the middle of the picture, so at three quarters of the width there is
    // only the black clear colour plus 0.2 * 255 = 51.
    EXPECT_TRUE(near(bgr(width * 3 / 4, height / 2), {51, 51, 51}))
        << bgr(width * 3 / 4, height / 2)[0] << " " << bgr(width * 3 / 4, height / 2)[1];

    gui->Discard();
    intense->Discard();
    buffer->Unload();
    texture->Unload();
}

} // namespace
