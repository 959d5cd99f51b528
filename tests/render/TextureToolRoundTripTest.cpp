/*
 * Checks the texture tool's recipes from drawing to use in the engine. One test draws a recipe in
 * memory, has the tool write the same recipe as a JPEG with an alpha PNG, loads that through the
 * engine's texture loader on a fake device and compares the two pixel by pixel; it then checks the
 * message for each of a list of bad recipes. The remaining tests need no device: they check the
 * shapes, noise and sprite list of drawn pictures, and that the hall's model list agrees with the
 * sprites in its pictures.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/RenderDevice.h"
#include "render/StreamTextureLoader.h"
#include "render/Texture.h"
#include "support/DataFiles.h"
#include "texture/TextureRecipe.h"
#include "wmdl/ModelList.h"

#include <cmath>

namespace {

namespace Gfx = Platform::Gfx;

// The picture is 37x21 on purpose, as neither side is a power of two and loading has to pad it.
// The empty first line and the # line are skipped, so size still counts as the start. Quality 100
// keeps the JPEG's error small enough for the comparison below.
const char* const kTextureToolRecipe = R"(
# every command once
size 37 21
gradient vertical #102030FF #E0C0A0FF
rect 2 2 10 6 #FF8000C0
circle 25 10 6 #00FF80FF
ellipse 30 15 5 3 #8040FFFF
polygon #FFFF0080 14 12 20 12 17 19
noise 5 20 2 10 8 8
outline 0 0 37 21 1 #FFFFFF40
sprite ball 19 4 13 13
sprite corner 0 0 1 1
write round.jpg quality 100 alpha round.png
sprites round.sprites
)";

// The backend, its scope and the devices are built in the order they are declared and destroyed in
// reverse, so the devices are gone before the fake leaves its scope. Opening is left to the test.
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
    // Draw gives the exact pixels in memory. Run below writes the same recipe to disk, so this
    // picture is what the loaded one is measured against.
    ASSERT_TRUE(TextureTool::TextureRecipe::Draw(kTextureToolRecipe, picture, error)) << error;
    // The folder has to exist before Run writes round.jpg and round.png into it.
    ASSERT_TRUE(_server->CreateDirectory(IO::URI("tex:")));
    ASSERT_TRUE(TextureTool::TextureRecipe::Run(kTextureToolRecipe, _sandbox / "export_win32/textures", error)) << error;

    Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
    texture->SetResourceId("tex:round.jpg");
    texture->SetLoader(CoreGraphics::StreamTextureLoader::Create());
    ASSERT_EQ(texture->Load(), Resources::Resource::Loaded);
    // 37 is padded to 64 and 21 to 32. The loops below cover the drawn 37x21 only.
    EXPECT_EQ(texture->GetWidth(), 64u);
    EXPECT_EQ(texture->GetHeight(), 32u);
    Gfx::LockedRect locked;
    ASSERT_EQ(texture->GetD3D9Texture()->LockRect(0, locked, nullptr, Gfx::LockFlags::ReadOnly), Gfx::Results::Ok);
    int worst = 0;
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            // The drawn picture is tightly packed at width * 4 bytes a row, while the locked
            // texture uses its pitch. Both keep the channels in the same order, with alpha last.
            const uint8_t* drawn = &picture.pixels[(y * picture.width + x) * 4];
            const uint8_t* loaded = static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 4;
            for (int c = 0; c < 3; ++c) {
                // The bytes are promoted to int before the subtraction, so a negative difference
                // is handled properly by abs.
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
        {"size 2 2\nsprite a 1 1 2 1", "line 2: sprite 'a' lies outside the picture"},
        {"size 2 2\nsprite a 0 0 1 1\nsprite a 1 1 1 1", "line 3: sprite 'a' is named twice"},
        {"size 2 2\npolygon #FF0000 0 0 1 1", "line 2: polygon COLOUR X0 Y0 X1 Y1 X2 Y2 ..."},
        {"size 2 2\nnoise 1 300", "line 2: noise SEED AMOUNT [X Y W H]"},
        {"size 2 2\nsprites list.txt", "line 2: sprites NAME.sprites"},
    };
    for (const auto& [recipe, message] : bad) {
        EXPECT_FALSE(TextureTool::TextureRecipe::Run(recipe, _sandbox.Path(), error));
        EXPECT_EQ(error, message);
    }
}

// The shapes land where their integer rules put them, noise is the same on
// every run, and the sprite list gives each named rectangle with its uvs.
TEST(TextureToolRecipeTest, ShapesNoiseAndSpritesAreExactAndRepeatable) {
    TextureTool::TextureRecipe::Picture first, second;
    std::string error;
    ASSERT_TRUE(TextureTool::TextureRecipe::Draw(kTextureToolRecipe, first, error)) << error;
    ASSERT_TRUE(TextureTool::TextureRecipe::Draw(kTextureToolRecipe, second, error)) << error;
    EXPECT_EQ(first.pixels, second.pixels);
    // Draws a small recipe and returns the alpha of one pixel. Nothing else is painted in these
    // pictures, so 255 means inside the shape and 0 outside.
    auto alphaAt = [&](const char* recipe, int x, int y) {
        TextureTool::TextureRecipe::Picture picture;
        std::string why;
        EXPECT_TRUE(TextureTool::TextureRecipe::Draw(recipe, picture, why)) << why;
        return picture.pixels[(y * picture.width + x) * 4 + 3];
    };
    // Centre (5, 3) with radii 5 and 3 spans x 0 to 10 and y 0 to 6, just filling 11x7. For (1, 1)
    // the sum is (4/5)² + (2/3)² = 0.64 + 0.44, which is over 1 and so outside.
    const char* const ellipse = "size 11 7\nellipse 5 3 5 3 #FFFFFFFF";
    EXPECT_EQ(alphaAt(ellipse, 0, 3), 255);   // end of the long axis
    EXPECT_EQ(alphaAt(ellipse, 5, 0), 255);   // end of the short axis
    EXPECT_EQ(alphaAt(ellipse, 1, 1), 0);     // outside, near the corner
    // The long edge is x + y = 10 and pixels are judged at their centres: (4, 4) gives 9 and is
    // inside, (5, 5) gives 11 and is outside.
    const char* const triangle = "size 10 10\npolygon #FFFFFFFF 0 0 10 0 0 10";
    EXPECT_EQ(alphaAt(triangle, 0, 0), 255);
    EXPECT_EQ(alphaAt(triangle, 4, 4), 255);  // centre (4.5, 4.5) on the inside of the edge
    EXPECT_EQ(alphaAt(triangle, 5, 5), 0);
    EXPECT_EQ(alphaAt(triangle, 9, 9), 0);
    // The last four numbers are the edges divided by the picture's size: 19/37, 4/21, (19 + 13)/37
    // and (4 + 13)/21 for ball.
    EXPECT_EQ(TextureTool::TextureRecipe::ListSprites(first),
              "sprite ball 19 4 13 13 0.513513514 0.19047619 0.864864865 0.80952381\n"
              "sprite corner 0 0 1 1 0 0 0.027027027 0.0476190476\n");
}

// The hall's clickable models cut exactly the named sprites of the pictures
// they use, so pictures, models and click masks line up.
TEST(TextureToolRecipeTest, TheHallsModelsCutTheNamedSpritesOfTheirPictures) {
    std::vector<Wmdl::ModelSource> models;
    std::string error;
    ASSERT_TRUE(Wmdl::ParseModelList(TestSupport::ReadDemoFile("models/hall.models"), "hall.models", models, error))
        << error;
    int checked = 0;
    for (const char* picture : {"objects", "door_highlight"}) {
        TextureTool::TextureRecipe::Picture drawn;
        ASSERT_TRUE(TextureTool::TextureRecipe::Draw(
            TestSupport::ReadDemoFile(std::string("textures/levels/hall/") + picture + ".texture"), drawn, error))
            << error;
        for (const TextureTool::TextureRecipe::Sprite& sprite : drawn.sprites) {
            SCOPED_TRACE(sprite.name);
            const std::string name = "hall/" + sprite.name;
            auto model = std::find_if(models.begin(), models.end(), [&](const auto& m) { return m.name == name; });
            // An ASSERT, because the lines after it dereference the iterator.
            ASSERT_NE(model, models.end());
            EXPECT_EQ(model->texture, std::string("levels/hall/") + picture);
            ASSERT_TRUE(model->clickable);
            EXPECT_EQ(model->textureWidth, static_cast<int>(drawn.width));
            EXPECT_EQ(model->textureHeight, static_cast<int>(drawn.height));
            // Corners 0 and 2 are opposite each other: 0 is the sprite's left and top edge, 2 its
            // right and bottom, each divided by the picture's size.
            EXPECT_FLOAT_EQ(model->uvs[0][0], static_cast<float>(sprite.x) / drawn.width);
            EXPECT_FLOAT_EQ(model->uvs[0][1], static_cast<float>(sprite.y) / drawn.height);
            EXPECT_FLOAT_EQ(model->uvs[2][0], static_cast<float>(sprite.x + sprite.width) / drawn.width);
            EXPECT_FLOAT_EQ(model->uvs[2][1], static_cast<float>(sprite.y + sprite.height) / drawn.height);
            // The model's extent equals the sprite's size in pixels, so one model unit covers one
            // texel.
            EXPECT_FLOAT_EQ(model->points[2][0] - model->points[0][0], static_cast<float>(sprite.width));
            EXPECT_FLOAT_EQ(model->points[2][1] - model->points[0][1], static_cast<float>(sprite.height));
            ++checked;
        }
    }
    // Guards against passing with nothing compared, as would happen if the pictures lost their
    // sprites.
    EXPECT_EQ(checked, 6);
}

} // namespace
