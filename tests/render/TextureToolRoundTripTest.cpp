#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/RenderDevice.h"
#include "render/StreamTextureLoader.h"
#include "render/Texture.h"
#include "texture/TextureRecipe.h"

namespace {

namespace Gfx = Platform::Gfx;

const char* const kTextureToolRecipe = R"(
# every command once
size 37 21
gradient vertical #102030FF #E0C0A0FF
rect 2 2 10 6 #FF8000C0
circle 25 10 6 #00FF80FF
outline 0 0 37 21 1 #FFFFFF40
write round.jpg quality 100 alpha round.png
)";

class TextureToolRoundTripTest : public RenderTest::IoEnvironment {
protected:
    void TearDown() override {
        _renderDevice->Close();
        _display->Close();
        IoEnvironment::TearDown();
    }
    Gfx::FakeBackend _backend{GraphicsTest::Monitor(1920, 1080)};
    Gfx::ScopedBackend _scope{_backend};
    Ptr<CoreGraphics::RenderDevice> _renderDevice = CoreGraphics::RenderDevice::Create();
    Ptr<CoreGraphics::DisplayDevice> _display = CoreGraphics::DisplayDevice::Create();
};

// Drawn, written as JPEG and alpha PNG, loaded by the engine: the colours
// come back within the JPEG's rounding and the alpha exactly.
TEST_F(TextureToolRoundTripTest, WrittenPictureLoadsBackThroughTheTextureLoader) {
    ASSERT_TRUE(_display->Open());
    ASSERT_TRUE(_renderDevice->Open());
    TextureTool::TextureRecipe::Picture picture;
    std::string error;
    ASSERT_TRUE(TextureTool::TextureRecipe::Draw(kTextureToolRecipe, picture, error)) << error;
    ASSERT_TRUE(_server->CreateDirectory(IO::URI("tex:")));
    ASSERT_TRUE(TextureTool::TextureRecipe::Run(kTextureToolRecipe, _sandbox / "export_win32/textures", error)) << error;

    Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
    texture->SetResourceId("tex:round.jpg");
    texture->SetLoader(CoreGraphics::StreamTextureLoader::Create());
    ASSERT_EQ(texture->Load(), Resources::Resource::Loaded);
    EXPECT_EQ(texture->GetWidth(), 64u);
    EXPECT_EQ(texture->GetHeight(), 32u);
    Gfx::LockedRect locked;
    ASSERT_EQ(texture->GetD3D9Texture()->LockRect(0, locked, nullptr, Gfx::LockFlags::ReadOnly), Gfx::Results::Ok);
    int worst = 0;
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint8_t* drawn = &picture.pixels[(y * picture.width + x) * 4];
            const uint8_t* loaded = static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 4;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(drawn[c] - loaded[c]));
            }
            ASSERT_EQ(loaded[3], drawn[3]) << x << "," << y;
        }
    }
    texture->GetD3D9Texture()->UnlockRect(0);
    EXPECT_LE(worst, 12);
    texture->Unload();
    texture->SetLoader(nullptr);

    const std::pair<const char*, const char*> bad[] = {
        {"fill #FF0000", "line 1: the recipe starts with size"},
        {"size 2 2\nspiral", "line 2: unknown command 'spiral'"},
        {"size 2 2\nwrite ../x.png rgba", "line 2: file names stay in the output folder"},
        {"size 2 2\nrect 0 0 1 #FF0000", "line 2: rect X Y W H COLOUR"},
    };
    for (const auto& [recipe, message] : bad) {
        EXPECT_FALSE(TextureTool::TextureRecipe::Run(recipe, _sandbox.Path(), error));
        EXPECT_EQ(error, message);
    }
}

} // namespace
