#include "coreui/PageLeaf.h"

#include "coreui/OffscreenGraphics.h"
#include "coreui/CoreUIRenderer.h"
#include "graphics/UIRendererSeams.h"
#include "platform/gfx/ImageCodec.h"
#include "render/ManagedTexture.h"
#include "render/RenderDevice.h"
#include "support/PixelTestSupport.h"
#include "support/WaitFor.h"
#include "texture/TextureRecipe.h"
#include "ui/RenderUIElements.h"
#include "ui/UIElementFactory.h"
#include "ui/UIFeatureUnit.h"
#include "ui/UIManager.h"
#include "ui/UISeams.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// The whole road on SDL's offscreen driver: a window of a layout drawn, the
// page turn added (it captures that frame), the window beneath shown in its
// place, and half a second of the renderer's clock later the page's edge
// stands at 724 with its curl from 686.5 to 799.
TEST(PageLeafPixelTest, HalfASecondInThePageShowsTheCaptureLeftAndTheWindowBeneathRight) {
    CoreUITest::OffscreenGraphics offscreen;
    const std::string root = offscreen.shaderData.GetSandbox().Path();
    std::filesystem::create_directories(root + "/export/ui");
    std::filesystem::copy_file(std::string(CORVANE_TEST_DATA) + "/ui/pageturn.xml", root + "/export/ui/pageturn.xml");
    {
        const std::string textures = root + "/export_win32/textures/ui";
        std::filesystem::create_directories(textures);
        std::string error;
        ASSERT_TRUE(TextureTool::TextureRecipe::Run("size 4 4\nfill #FFFFFFFF\nwrite pageturn.jpg\n", textures, error))
            << error;
    }

    // The renderer's clock is the test's.
    double clock = 1.0;
    const std::function<void(double)> renderFrame = Graphics::UIRenderer().renderFrame;
    Graphics::UIRenderer().renderFrame = [&](double) { renderFrame(clock); };
    UI::Seams().frameTime = [] { return 1.0 / 60.0; };
    UI::MouseReading mouse;
    UI::Seams().mouse = [&mouse] { return &mouse; };
    Ptr<UIFeatureUnit> unit = UIFeatureUnit::Create();
    unit->OnActivate();
    UIElementFactory::RegisterElementClasses();
    const Util::Array<Ptr<Window>> windows = UIManager::Instance()->LoadWindows("pageturn.xml", true);
    ASSERT_EQ(windows.Size(), 2);
    const Ptr<Window>& front = windows[0];
    const Ptr<Window>& beneath = windows[1];
    beneath->Hide();

    CoreUI::CoreUIRenderer* renderer = CoreUI::CoreUIRenderer::Instance();
    ASSERT_NE(renderer, nullptr);
    auto frame = [&] {
        unit->OnFrame();
        offscreen.graphics->DoWork();
    };
    TestSupport::BackBufferPixels back;
    auto near = [&back](uint32_t x, uint32_t y, int r, int g, int b) {
        const uint8_t* p = back.At(x, y);
        return std::abs(p[2] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[0] - b) <= 8;
    };
    auto expectColour = [&back](const char* what, uint32_t x, uint32_t y, int r, int g, int b) {
        const uint8_t* p = back.At(x, y);
        EXPECT_NEAR(p[2], r, 8) << what << " at " << x << ", " << y;
        EXPECT_NEAR(p[1], g, 8) << what << " at " << x << ", " << y;
        EXPECT_NEAR(p[0], b, 8) << what << " at " << x << ", " << y;
    };
    // The windows' picture loads on the IO threads, and until it has come the
    // window is not on screen: it is there once a frame read back shows it,
    // however slowly the machine runs.
    EXPECT_TRUE(TestSupport::WaitFor([&] {
        frame();
        for (int i = 0; i < renderer->GetTextures().Size(); ++i) {
            if (renderer->GetTextures().ValueAtIndex(i)->GetState() == Resources::Resource::Pending) {
                return false;
            }
        }
        if (renderer->GetNumElements() == 0) {
            return false;
        }
        TestSupport::ReadBackBuffer(*offscreen.GetHandler()->GetRenderDevice(), back);
        return near(512, 100, 192, 48, 32) && near(512, 700, 32, 160, 64);
    }));
    ASSERT_EQ(back.width, 1024u);
    ASSERT_EQ(back.height, 768u);
    expectColour("front, top", 512, 100, 192, 48, 32);
    expectColour("front, bottom", 512, 700, 32, 160, 64);

    // The turn comes in above everything; its start copies the frame above.
    UIElementRenderData turn;
    turn.elementId = 0x7FFF0000u;
    turn.layer = 0x40000000;
    turn.kind = 8;
    turn.effectClassName = "PageLeaf";
    turn.videoFlag1 = true;
    Ptr<CoreUI::RenderUIElements> message = CoreUI::RenderUIElements::Create();
    message->GetElements().Append(turn);
    offscreen.graphics->Send(message.Cast<Messaging::Message>());
    ASSERT_EQ(renderer->GetEffects().Size(), 1);

    front->Hide();
    beneath->Show();
    frame();
    // Before the first step the page still covers the whole screen.
    TestSupport::ReadBackBuffer(*offscreen.GetHandler()->GetRenderDevice(), back);
    expectColour("the whole page, top right", 1000, 100, 192, 48, 32);

    clock += 0.5;
    frame();
    const PageLeaf& leaf = static_cast<const PageLeaf&>(*renderer->GetEffects().ValueAtIndex(0));
    EXPECT_FLOAT_EQ(leaf.GetFoldX(), 724.0f);
    TestSupport::ReadBackBuffer(*offscreen.GetHandler()->GetRenderDevice(), back);
    const std::string png = std::string(CORVANE_BUILD_DIR) + "/tests/coreui/pageturn_frame.png";
    EXPECT_TRUE(Platform::Gfx::ImageCodec::WritePngFile(png, back.pixels.data(), back.width, back.height));
    for (uint32_t x : {0u, 200u, 500u, 679u}) {
        expectColour("the captured page, top", x, 100, 192, 48, 32);
        expectColour("the captured page, bottom", x, 700, 32, 160, 64);
    }
    for (uint32_t x : {806u, 900u, 1023u}) {
        expectColour("the window beneath", x, 100, 32, 64, 192);
        expectColour("the window beneath", x, 700, 32, 64, 192);
    }

    for (const Ptr<Window>& window : windows) {
        window->Close();
    }
    unit->OnDeactivate();
    unit = nullptr;
    Graphics::UIRenderer().renderFrame = renderFrame;
    UI::Seams().frameTime = nullptr;
    UI::Seams().mouse = nullptr;
    UIElementFactory::RegisterElementClasses();
}

} // namespace
