#include "coreui/CoreUIRenderer.h"

#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"
#include "io/IoInterface.h"
#include "platform/gfx/ImageCodec.h"
#include "render/ManagedTexture.h"
#include "render/RenderDevice.h"
#include "support/FileContents.h"
#include "support/PixelTestSupport.h"
#include "support/WaitFor.h"
#include "coreui/OffscreenGraphics.h"
#include "ParticleFiles.h"
#include "make-font/FontMaker.h"
#include "texture/TextureRecipe.h"
#include "foundation/util/Guid.h"
#include "ui/RenderUIElements.h"
#include "ui/UIElementFactory.h"
#include "ui/UIFeatureUnit.h"
#include "ui/UIManager.h"
#include "ui/UISeams.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string UIPipelinePixelTestRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using UIPipelinePixelTestGraphics = CoreUITest::OffscreenGraphics;

// The whole road of a frame on SDL's offscreen driver: the sample layout
// loaded through the UI manager, the UI feature unit's frame, the messages,
// the draw list and the renderer into the back buffer.
TEST(UIPipelinePixelTest, TheSampleLayoutReachesTheBackBufferInItsRecipeColours) {
    // The demo textures and the layout, as the data build lays them out.
    UIPipelinePixelTestGraphics offscreen([](const std::string& root) {
        for (const char* picture : {"system/system", "ui/uisample"}) {
            const std::string folder = std::string(picture).substr(0, std::string(picture).find('/'));
            const std::string out = root + "/export_win32/textures/" + folder;
            std::filesystem::create_directories(out);
            const std::string recipe =
                UIPipelinePixelTestRead(std::string(CORVANE_DEMO_DATA) + "/textures/" + picture + ".texture");
            std::string error;
            ASSERT_TRUE(TextureTool::TextureRecipe::Run(recipe, out, error)) << error;
        }
        std::filesystem::create_directories(root + "/export/ui");
        std::filesystem::copy_file(std::string(CORVANE_DEMO_DATA) + "/ui/uisample.xml", root + "/export/ui/uisample.xml");
        for (const char* effect : {"glow", "sparkle"}) {
            CoreUITest::PutFile(CoreUITest::EffectPath(root, std::string(effect) + "/" + effect),
                                CoreUITest::PackDemoEffect(effect));
        }
        CoreUITest::PutFramePictures(root);
        // The sample's video: the demo's glow (clear but for its middle) into
        // a texture of the sample's own, whose size file the data lacks.
        std::filesystem::create_directories(root + "/export_win32/video/glow");
        std::filesystem::copy_file(std::string(CORVANE_BUILD_DIR) + "/datatree/export_win32/video/glow/glow.ogv",
                                   root + "/export_win32/video/glow/glow.ogv");
        std::filesystem::create_directories(root + "/export_win32/video/uisample_glow");
        CoreUITest::PutFile(root + "/export_win32/video/uisample_glow/uisample_glow", {'1', '2', '8', '\n', '1', '2', '8', '\n'});
        {
            FontTool::FontMaker::Font font;
            std::string error;
            ASSERT_TRUE(FontTool::FontMaker::Make(CORVANE_DEJAVU_SANS, "default", 20, font, error)) << error;
            std::filesystem::create_directories(root + "/export_win32/fonts");
            ASSERT_TRUE(FontTool::FontMaker::Write(font, root + "/export_win32/fonts", error)) << error;
        }
    });
    // The texts manager's answer for the sample's caption.
    UI::Seams().getText = [](const Util::Guid&) { return Util::String("Corvane"); };

    double frameTime = 0.1;
    UI::Seams().frameTime = [&frameTime] { return frameTime; };
    // The mouse starts far from every element; the button checks move it.
    UI::MouseReading mouse;
    mouse.pixelPosition = Math::float2(5.0f, 5.0f);
    UI::Seams().mouse = [&mouse] { return &mouse; };
    Ptr<UIFeatureUnit> unit = UIFeatureUnit::Create();
    unit->OnActivate();
    UIElementFactory::RegisterElementClasses();
    const Util::Array<Ptr<Window>> windows = UIManager::Instance()->LoadWindows("uisample.xml", true);
    ASSERT_EQ(windows.Size(), 2);

    CoreUI::CoreUIRenderer* renderer = CoreUI::CoreUIRenderer::Instance();
    ASSERT_NE(renderer, nullptr);
    // What the first frames still wait for; empty once they have it all. A
    // wait that times out names it.
    auto stillLoading = [&] {
        std::string missing;
        for (int i = 0; i < renderer->GetTextures().Size(); ++i) {
            if (renderer->GetTextures().ValueAtIndex(i)->GetState() == Resources::Resource::Pending) {
                missing += std::string(" the texture '") + renderer->GetTextures().KeyAtIndex(i).AsCharPtr() + "' (pending);";
            }
        }
        if (renderer->GetNumElements() == 0) {
            missing += " any element to draw;";
        }
        return missing;
    };
    // Frames until the textures are in and the windows have faded in.
    int frames = 0;
    std::string missing;
    EXPECT_TRUE(TestSupport::WaitFor([&] {
        unit->OnFrame();
        offscreen.graphics->DoWork();
        missing = stillLoading();
        if (missing.empty() && ++frames <= 10) {
            missing = " frames to fade the windows in (" + std::to_string(frames) + " of 11 drawn);";
        }
        return missing.empty();
    })) << "still missing after 60 s:" << missing;
    TestSupport::BackBufferPixels back;
    // The caption's glyphs, white over the panel.
    auto glyphPixels = [&back](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
        int count = 0;
        for (uint32_t y = top; y <= bottom; ++y) {
            for (uint32_t x = left; x <= right; ++x) {
                const uint8_t* p = back.At(x, y);
                count += p[2] > 0xC0 && p[1] > 0xC0 && p[0] > 0xC0 ? 1 : 0;
            }
        }
        return count;
    };
    // The glow breathes around its place (762, 234) over the panel: pixels
    // around it, outside the glint drawn at the same place, lit beyond the
    // panel's colour.
    auto glowPixels = [&back] {
        int lit = 0;
        for (uint32_t y = 194; y <= 274; ++y) {
            for (uint32_t x = 722; x <= 802; ++x) {
                const bool underGlint = x >= 744 && x <= 780 && y >= 216 && y <= 252;
                lit += !underGlint && back.At(x, y)[2] > 0x30 + 24 ? 1 : 0;
            }
        }
        return lit;
    };
    // The pictures, the font and the particles' pictures come from the IO
    // threads, and a texture not yet asked for is not pending either: on a
    // loaded machine those frames can pass before they are in. They are once
    // a frame read back shows the panel, the texts and the glow, however
    // slowly the machine runs.
    EXPECT_TRUE(TestSupport::WaitFor([&] {
        unit->OnFrame();
        offscreen.graphics->DoWork();
        TestSupport::ReadBackBuffer(*offscreen.GetHandler()->GetRenderDevice(), back);
        missing.clear();
        const uint8_t* panel = back.At(300, 400);
        if (std::abs(panel[2] - 0x30) > 8 || std::abs(panel[1] - 0x60) > 8 || std::abs(panel[0] - 0xA0) > 8) {
            char found[8];
            std::snprintf(found, sizeof(found), "%02X%02X%02X", panel[2], panel[1], panel[0]);
            missing += std::string(" the panel (#3060A0 wanted at 300, 400, #") + found + " found);";
        }
        const struct {
            const char* part;
            int lit;
            int wanted;
        } parts[] = {{"the caption's glyphs", glyphPixels(362, 280, 662, 308), 40},
                     {"the entry field's glyphs", glyphPixels(392, 524, 632, 556), 20},
                     {"the glow", glowPixels(), 20}};
        for (const auto& part : parts) {
            if (part.lit <= part.wanted) {
                missing += std::string(" ") + part.part + " (" + std::to_string(part.lit) + " pixels lit, over " +
                           std::to_string(part.wanted) + " wanted);";
            }
        }
        return missing.empty();
    })) << "still missing from the frame read back after 60 s:" << missing;
    ASSERT_EQ(back.width, 1024u);
    ASSERT_EQ(back.height, 768u);
    const std::string png = std::string(CORVANE_BUILD_DIR) + "/tests/coreui/uisample_frame.png";
    EXPECT_TRUE(Platform::Gfx::ImageCodec::WritePngFile(png, back.pixels.data(), back.width, back.height));

    struct Probe {
        const char* what;
        uint32_t x, y;
        int r, g, b;
    };
    // Centres of the elements, away from their edges; colours of the recipe
    // times each element's colour. The title is read left of its centre,
    // where the sample's sparkle plays for the first frames (how many frames
    // the textures take to load differs from build to build).
    const Probe probes[] = {
        {"panel", 300, 400, 0x30, 0x60, 0xA0},
        {"title", 380, 234, 0xE0, 0xC0, 0x40},
        {"ok", 412, 484, 0x40, 0xB0, 0x40},
        {"cancel", 612, 484, 0xC0, 51, 51},
    };
    auto expectColour = [](const TestSupport::BackBufferPixels& pixels, const Probe& probe) {
        const uint8_t* p = pixels.At(probe.x, probe.y);
        EXPECT_NEAR(p[2], probe.r, 8) << probe.what;
        EXPECT_NEAR(p[1], probe.g, 8) << probe.what;
        EXPECT_NEAR(p[0], probe.b, 8) << probe.what;
    };
    for (const Probe& probe : probes) {
        expectColour(back, probe);
    }
    expectColour(back, {"play, mouse away", 512, 424, 0x60, 0x80, 0xC0});

    // The caption's glyphs inside its box (362..662, 280..308) and nowhere
    // beside it.
    EXPECT_GT(glyphPixels(362, 280, 662, 308), 40) << "caption glyphs";
    EXPECT_EQ(glyphPixels(220, 280, 340, 294), 0) << "left of the caption";
    EXPECT_GT(glyphPixels(392, 524, 632, 556), 20) << "entry field glyphs";

    // The panel away from the glow keeps its colour.
    EXPECT_GT(glowPixels(), 20) << "glow pixels around the particle element";
    expectColour(back, {"panel away from the glow", 600, 300, 0x30, 0x60, 0xA0});

    auto frameAndRead = [&](int count) {
        for (int i = 0; i < count; ++i) {
            unit->OnFrame();
            offscreen.graphics->DoWork();
            mouse.wentDown[0] = false;
            mouse.wentUp[0] = false;
        }
        TestSupport::ReadBackBuffer(*offscreen.GetHandler()->GetRenderDevice(), back);
    };
    // The sample button: its mouse-over rectangle under the mouse, its
    // pressed one while the left button is held, mouse-over again on release.
    mouse.pixelPosition = Math::float2(512.0f, 424.0f);
    frameAndRead(3);
    expectColour(back, {"play, mouse over", 512, 424, 0x20, 0xC0, 0xA0});
    mouse.wentDown[0] = true;
    mouse.held[0] = true;
    frameAndRead(3);
    expectColour(back, {"play, pressed", 512, 424, 0xC0, 0x60, 0x20});
    mouse.held[0] = false;
    mouse.wentUp[0] = true;
    frameAndRead(3);
    expectColour(back, {"play, released", 512, 424, 0x20, 0xC0, 0xA0});

    for (const Ptr<Window>& window : windows) {
        window->Close();
    }
    unit->OnDeactivate();
    unit = nullptr;
    UI::Seams().frameTime = nullptr;
    UI::Seams().mouse = nullptr;
    UI::Seams().getText = nullptr;
    UIElementFactory::RegisterElementClasses();
}

} // namespace

namespace {

// Depth as Direct3D clips it: a record on a negative layer lies below z = 0
// and is not drawn, and nothing clears the back buffer, so the picture under
// it stays as it was.
TEST(UIPipelinePixelTest, ARecordOnANegativeLayerIsClippedAndTheOldPictureStays) {
    UIPipelinePixelTestGraphics offscreen;
    Ptr<CoreGraphics::RenderDevice> device = offscreen.GetHandler()->GetRenderDevice();
    ASSERT_TRUE(device->BeginFrame());
    Ptr<CoreGraphics::RenderTarget> target = device->GetDefaultRenderTarget();
    target->SetClearFlags(Base::RenderTargetBase::ClearColor);
    target->SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    device->BeginPass(target, nullptr);
    device->EndPass();
    device->EndFrame();
    target->SetClearFlags(0);

    auto half = [](uint32_t id, int32_t layer, float left, float right, const Math::float4& color) {
        UIElementRenderData record;
        record.elementId = id;
        record.layer = layer;
        record.kind = 0;
        record.color = color;
        record.points[0] = Math::float4(left, 1.0f, 0.0f, 1.0f);
        record.points[1] = Math::float4(left, -1.0f, 0.0f, 1.0f);
        record.points[2] = Math::float4(right, -1.0f, 0.0f, 1.0f);
        record.points[3] = Math::float4(right, 1.0f, 0.0f, 1.0f);
        return record;
    };
    Ptr<CoreUI::RenderUIElements> message = CoreUI::RenderUIElements::Create();
    message->GetElements().Append(half(1, -1, -1.0f, 0.0f, Math::float4(0.0f, 1.0f, 0.0f, 1.0f)));
    message->GetElements().Append(half(2, 1, 0.0f, 1.0f, Math::float4(0.0f, 0.0f, 1.0f, 1.0f)));
    offscreen.graphics->Send(message.Cast<Messaging::Message>());
    offscreen.graphics->DoWork();

    TestSupport::BackBufferPixels back;
    TestSupport::ReadBackBuffer(*device, back);
    ASSERT_EQ(back.width, 1024u);
    const uint8_t* left = back.At(256, 384);
    const uint8_t* right = back.At(768, 384);
    EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{255, 0, 0}));
}

} // namespace
