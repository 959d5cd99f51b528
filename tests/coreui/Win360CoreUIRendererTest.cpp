#include "coreui/Win360CoreUIRenderer.h"

#include "DrawListTestSupport.h"
#include "coreui/Startup.h"
#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/Extensions.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/fake/CallArgs.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "platform/gfx/fake/FakeTexture.h"
#include "platform/gfx/fake/FakeVertexBuffer.h"
#include "render/D3D9Texture.h"
#include "render/ShaderInstance.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "support/ClassRegistration.h"
#include "support/FileContents.h"
#include "texture/TextureRecipe.h"
#include "ui/LoadFinished.h"
#include "ui/ParticleFinished.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace RendererTest {

// A transition effect that keeps every step it is given.
class StepEffect : public CoreUIEffectBase {
    CORVANE_DECLARE_CLASS(RendererTest::StepEffect);

public:
    static std::vector<double>& Steps() {
        static std::vector<double> steps;
        return steps;
    }
    bool Update(double elapsedSec) override {
        Steps().push_back(elapsedSec);
        return true;
    }

protected:
    ~StepEffect() override = default;
};

CORVANE_IMPLEMENT_EFFECT_CLASS(RendererTest::StepEffect, "TSFX");

} // namespace RendererTest

CORVANE_REGISTER_CLASS(RendererTest::StepEffect);

namespace {

namespace Gfx = Platform::Gfx;
using DrawListTest::Record;

// One draw call as the device saw it: the effect of its pass, the texture
// bound to that effect, the first vertex and the vertex count.
struct DrawCall {
    std::string effect;
    std::string texture;
    uint32_t first = 0;
    uint32_t count = 0;
    bool operator==(const DrawCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DrawCall& call) {
    return out << "{" << call.effect << " " << call.texture << " " << call.first << " " << call.count << "}";
}

// Reads the call log's "Name(a, b, c)" arguments.
std::vector<std::string> Win360CoreUIRendererTestArgs(const std::string& call) {
    std::vector<std::string> args;
    const size_t open = call.find('(');
    std::string inner = call.substr(open + 1, call.size() - open - 2);
    size_t start = 0;
    while (start <= inner.size()) {
        size_t comma = inner.find(", ", start);
        if (comma == std::string::npos) {
            args.push_back(inner.substr(start));
            break;
        }
        args.push_back(inner.substr(start, comma - start));
        start = comma + 2;
    }
    return args;
}

class Win360CoreUIRendererTest : public DrawListTest::Fixture {
protected:
    // Pictures drawn by the texture tool into "textures:".
    void PutTextures(const std::string& recipe, const std::string& subfolder = "") {
        const std::string folder = _shaderData.GetSandbox() / ("export_win32/textures" + subfolder);
        std::filesystem::create_directories(folder);
        std::string error;
        ASSERT_TRUE(TextureTool::TextureRecipe::Run(recipe, folder, error)) << error;
    }
    // A window on a monitor of the given size.
    void OpenWithTextures(int32_t monitorWidth = 1920, int32_t monitorHeight = 1080) {
        PutTextures("size 4 4\nfill #FF0000FF\nwrite red.jpg\nfill #00FF00FF\nwrite green.jpg\nfill #0000FFFF\nwrite blue.jpg\n");
        PutTextures("size 4 4\nfill #0000FF26\nwrite transparent_15blue.jpg\n", "/system");
        Open(false, monitorWidth, monitorHeight);
    }
    // Frames until those of the named textures that records use have loaded.
    void Load(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (!Texture(name).IsValid()) {
                continue;
            }
            ASSERT_TRUE(TestSupport::WaitFor([&] {
                _graphics->DoWork();
                return Texture(name)->GetState() == Resources::Resource::Loaded;
            })) << name;
        }
    }
    void Frame(double timeSec) {
        Renderer().Render(0, timeSec);
        Renderer().Draw();
    }
    const std::vector<uint8_t>& Bytes() {
        return static_cast<Gfx::FakeVertexBuffer&>(*Renderer().GetVertexBuffer()->GetD3D9VertexBuffer()).GetBytes();
    }
    int Locks() {
        return static_cast<Gfx::FakeVertexBuffer&>(*Renderer().GetVertexBuffer()->GetD3D9VertexBuffer()).GetLockCount();
    }
    // The nine floats of a vertex in the buffer.
    std::vector<float> Vertex(uint32_t index) {
        std::vector<float> v(9);
        std::memcpy(v.data(), Bytes().data() + index * 36, 36);
        return v;
    }
    static std::string Tag(const Ptr<CoreGraphics::ShaderInstance>& shader) {
        return Gfx::CallArgs::Text(shader->GetD3D9Effect());
    }
    static std::string Tag(const Ptr<Resources::ManagedTexture>& texture) {
        return Gfx::CallArgs::Text(texture->GetResourcePointer()->GetD3D9Texture());
    }
    // The draw calls since the log was last cleared.
    std::vector<DrawCall> Draws() {
        std::vector<DrawCall> draws;
        std::string effect;
        std::string texture;
        for (const std::string& call : Backend().GetLog().Calls()) {
            if (call.rfind("Effect::Begin(", 0) == 0) {
                effect = Win360CoreUIRendererTestArgs(call)[0];
            } else if (call.rfind("Effect::SetTexture(", 0) == 0) {
                texture = Win360CoreUIRendererTestArgs(call)[2];
            } else if (call.rfind("Device::DrawPrimitive(", 0) == 0) {
                std::vector<std::string> args = Win360CoreUIRendererTestArgs(call);
                draws.push_back({effect, texture, static_cast<uint32_t>(std::stoul(args[1])),
                                 static_cast<uint32_t>(std::stoul(args[2]) * 3)});
            }
        }
        return draws;
    }
    // Opened on a start-up picture of one grey logo, loaded, and a border of
    // our own: the shipped border's load would race the frames a test counts.
    void OpenWithStartupLogo(Ptr<Resources::ManagedTexture>& logo, int32_t monitorWidth = 1920,
                             int32_t monitorHeight = 1080) {
        std::filesystem::create_directories(_shaderData.GetSandbox() / "export");
        ASSERT_TRUE(TestSupport::WriteFile(_shaderData.GetSandbox() / "export/startup.cfg", "logo 100\n"));
        PutTextures("size 4 4\nfill #808080FF\nwrite logo.jpg\n", "/branding");
        OpenWithTextures(monitorWidth, monitorHeight);
        BorderOfSize(40, 100);
        logo = Renderer().GetStartup()->GetScreens().ValueAtIndex(0);
        ASSERT_TRUE(TestSupport::WaitFor([&] {
            _graphics->DoWork();
            return logo->GetState() == Resources::Resource::Loaded;
        }));
    }
    // The border texture's resource replaced by a device texture of the size.
    void BorderOfSize(uint32_t width, uint32_t height) {
        // The shipped border loads through the IO thread: it must not land
        // over the one set here.
        ASSERT_TRUE(TestSupport::WaitFor([&] {
            _graphics->DoWork();
            return Renderer().GetBorderTexture()->GetState() == Resources::Resource::Loaded;
        }));
        Gfx::Texture* deviceTexture = nullptr;
        ASSERT_TRUE(Gfx::Succeeded(Gfx::Extensions::CreateTexture(Backend().GetDevice(), width, height, 1, 0,
                                                                   Gfx::Format::A8R8G8B8, Gfx::Pool::Managed,
                                                                   &deviceTexture)));
        Ptr<CoreGraphics::Texture> texture = CoreGraphics::Texture::Create();
        texture->SetupFromD3D9Texture(deviceTexture);
        texture->SetState(Resources::Resource::Loaded);
        Renderer().GetBorderTexture()->SetResource(texture.Cast<Resources::Resource>());
    }
    static UIElementRenderData Quad(uint32_t id, int32_t layer, const char* texture, int32_t kind = 0) {
        UIElementRenderData record = Record(id, layer, texture, kind);
        for (int k = 0; k < 4; ++k) {
            record.uvs[k] = Math::float2(0.25f * static_cast<float>(k), 1.0f - 0.25f * static_cast<float>(k));
        }
        return record;
    }
};

TEST(Win360CoreUIRendererClassTest, ClassesAreRegistered) {
    TestSupport::ExpectRegistered({"Startup", "STRT", "Core::RefCounted"});
}

TEST_F(Win360CoreUIRendererTest, OpensItsBufferShadersAndBorderTexture) {
    Open();
    EXPECT_EQ(Renderer().GetVertexBuffer()->GetNumVertices(), 16384);
    EXPECT_EQ(Bytes().size(), 589824u);
    EXPECT_TRUE(Renderer().GetGuiShader().IsValid());
    EXPECT_TRUE(Renderer().GetQuadShader().IsValid());
    EXPECT_TRUE(Renderer().GetFullscreenShader().IsValid());
    EXPECT_EQ(Renderer().GetShaderInstance("shd:quad"), Renderer().GetQuadShader());
    EXPECT_EQ(Renderer().GetBorderTexture()->GetResourceId(), Util::String("textures:system/border.jpg"));
    // Without branding pictures the sequence is over at once.
    EXPECT_FALSE(Renderer().GetStartup()->IsActive());
}

TEST_F(Win360CoreUIRendererTest, AnEmptyListMapsNothingAndDrawsNothing) {
    Open();
    const int locks = Locks();
    Backend().GetLog().Clear();
    Frame(1.0);
    Frame(2.0);
    EXPECT_EQ(Locks(), locks);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(Backend().GetLog().Count("Device::Clear"), 0u);
}

TEST_F(Win360CoreUIRendererTest, WindowedQuadsReachTheBufferExactlyInOneBatchPerTextureRun) {
    OpenWithTextures();
    // Three quads of one texture, a text, then a fourth quad of it.
    RenderElements({Quad(1, 1, "red"), Quad(2, 2, "red"), Quad(3, 3, "red"),
                    UIElementRenderData::Text(4, 4, Math::float4(0, 0, 0, 1), Math::float4(10, 10, 0, 1), 1, "",
                                              Math::float4(1, 1, 1, 1), "hello", 0, 0.0f),
                    Quad(5, 5, "red")});
    Load({"red", "green"});
    Backend().GetLog().Clear();
    Frame(1.0);
    const std::string red = Tag(Texture("red"));
    const std::string gui = Tag(Renderer().GetGuiShader());
    EXPECT_EQ(Draws(), (std::vector<DrawCall>{{gui, red, 0, 18}, {gui, red, 18, 6}}));
    EXPECT_EQ(Backend().GetLog().Count("Device::Clear"), 0u);

    // Corners 0, 3, 1, 3, 2, 1 with their texture coordinates; no fitting
    // in a window, z = layer / (last layer + 1e-7).
    const UIElementRenderData record = Quad(1, 1, "red");
    const int order[6] = {0, 3, 1, 3, 2, 1};
    for (int v = 0; v < 6; ++v) {
        const std::vector<float> vertex = Vertex(static_cast<uint32_t>(v));
        const int k = order[v];
        EXPECT_EQ(vertex[0], record.points[k].x());
        EXPECT_EQ(vertex[1], record.points[k].y());
        EXPECT_FLOAT_EQ(vertex[2], 1.0f / (5.0f + 1e-7f));
        EXPECT_EQ(vertex[7], record.uvs[k].x());
        EXPECT_EQ(vertex[8], record.uvs[k].y());
    }
    EXPECT_EQ(Renderer().GetNumVertices(), 24u);
    // Drawn textures carry the frame time as their last use.
    EXPECT_EQ(Texture("red")->GetLastUseTime(), 1.0);
}

TEST_F(Win360CoreUIRendererTest, LoadingTexturesSkipTheirRecordsAndKindFiveDrawsWithTheOpeningShader) {
    OpenWithTextures();
    RenderElements({Quad(1, 1, "green"), Quad(2, 2, "red"), Quad(3, 3, "red", 5), Quad(4, 4, "green", 5),
                    Quad(5, 5, "green")});
    Load({"red", "green"});
    Texture("red")->GetResource()->SetState(Resources::Resource::Pending);
    Backend().GetLog().Clear();
    Frame(1.0);
    const std::string green = Tag(Texture("green"));
    const std::string gui = Tag(Renderer().GetGuiShader());
    const std::string quad = Tag(Renderer().GetQuadShader());
    // The loading texture's two records are passed over; the kind-5 record
    // opens a batch with the quad shader, and the kind-0 record joining it
    // draws with that shader too.
    EXPECT_EQ(Draws(), (std::vector<DrawCall>{{gui, green, 0, 6}, {quad, green, 6, 12}}));
    // Kind 5 writes texture coordinates (0, 0).
    EXPECT_EQ(Vertex(6)[7], 0.0f);
    EXPECT_EQ(Vertex(6)[8], 0.0f);

    // A kind-0 record joining a batch opened by kind 0 keeps the gui shader.
    Texture("red")->GetResource()->SetState(Resources::Resource::Loaded);
    Backend().GetLog().Clear();
    Frame(2.0);
    const std::string red = Tag(Texture("red"));
    EXPECT_EQ(Draws(), (std::vector<DrawCall>{{gui, green, 0, 6}, {gui, red, 6, 12}, {quad, green, 18, 12}}));
}

TEST_F(Win360CoreUIRendererTest, KindOneQuadsAreClippedToTheScreenAndStillJoin) {
    OpenWithTextures();
    UIElementRenderData cut = Quad(1, 1, "red", 1);
    cut.points[0] = Math::float4(-1.5f, 0.5f, 0, 1);
    cut.points[1] = Math::float4(-0.5f, 0.5f, 0, 1);
    cut.points[2] = Math::float4(-0.5f, -0.5f, 0, 1);
    cut.points[3] = Math::float4(-1.5f, -0.5f, 0, 1);
    cut.uvs[0] = Math::float2(0, 0);
    cut.uvs[1] = Math::float2(1, 0);
    cut.uvs[2] = Math::float2(1, 1);
    cut.uvs[3] = Math::float2(0, 1);
    UIElementRenderData outside = cut;
    outside.elementId = 2;
    outside.layer = 2;
    for (int k = 0; k < 4; ++k) {
        outside.points[k] = Math::float4(cut.points[k].x() + 3.0f, cut.points[k].y(), 0, 1);
    }
    UIElementRenderData slanted = outside;
    slanted.elementId = 3;
    slanted.layer = 3;
    slanted.points[1] = Math::float4(2.5f, 0.4f, 0, 1);
    RenderElements({cut, outside, slanted});
    Load({"red", "green"});
    Backend().GetLog().Clear();
    Frame(1.0);
    // The outside quad writes nothing but keeps the run together; the
    // slanted one is written unclipped.
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Renderer().GetNumVertices(), 12u);
    const float left = -1.0f - 1.0f / 1024.0f;
    // Vertex 0 is corner 0, vertex 1 corner 3, vertex 2 corner 1.
    EXPECT_EQ(Vertex(0)[0], left);
    EXPECT_FLOAT_EQ(Vertex(0)[7], left + 1.5f);
    EXPECT_EQ(Vertex(1)[0], left);
    EXPECT_FLOAT_EQ(Vertex(1)[7], left + 1.5f);
    EXPECT_EQ(Vertex(2)[0], -0.5f);
    EXPECT_EQ(Vertex(2)[7], 1.0f);
    EXPECT_EQ(Vertex(6)[0], 1.5f);
    EXPECT_EQ(Vertex(8)[0], 2.5f);
}

TEST_F(Win360CoreUIRendererTest, FullScreenFittingWritesBarsAndBorderTiles) {
    struct Case {
        int32_t width, height;
        float marginX, marginY;
        uint32_t borderVertices;  // 0: the tiles lie outside the screen or there are none
    };
    OpenWithTextures();
    RenderElements({Quad(1, 1, "red")});
    Load({"red", "green"});
    BorderOfSize(40, 100);

    // 1280 x 1024 with margins (0, 32): ax 0, ay 0.0625, top and bottom bars.
    Fullscreen(1280, 1024, 0.0f, 32.0f);
    Backend().GetLog().Clear();
    Frame(1.0);
    const std::string gui = Tag(Renderer().GetGuiShader());
    const std::string quad = Tag(Renderer().GetQuadShader());
    std::vector<DrawCall> draws = Draws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[1].effect, quad);
    EXPECT_EQ(draws[1].first, 6u);
    EXPECT_EQ(draws[1].count, 24u);
    // The top bar (third bar quad) ends at 1 - ay, moved by the half pixel.
    const float ay = 0.0625f;
    EXPECT_FLOAT_EQ(Vertex(6 + 12 + 1)[1], (1.0f - ay) + 1.0f / 768.0f);
    EXPECT_EQ(Vertex(6)[3], 0.0f);
    EXPECT_EQ(Vertex(6)[2], 1.0f);
    EXPECT_EQ(Renderer().GetScreenMargin().y(), 32.0f);
    // The record went through the screen matrix: its top edge sits below the bar.
    const UIElementRenderData record = Quad(1, 1, "red");
    const float y = -384.0f * (record.points[0].y() - 1.0f / 768.0f) + 384.0f;
    const float py = y * (1.0f - ay) * 1024.0f / 768.0f + 32.0f;
    EXPECT_FLOAT_EQ(Vertex(0)[1], -(2.0f * py / 1024.0f - 1.0f) + 1.0f / 768.0f);

    // 1280 x 768 with margins (128, 0): seven rows of 100 pixels and one of 68.
    Fullscreen(1280, 768, 128.0f, 0.0f);
    Backend().GetLog().Clear();
    Frame(2.0);
    draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[2].effect, gui);
    EXPECT_EQ(draws[2].texture, Tag(Renderer().GetBorderTexture()));
    EXPECT_EQ(draws[2].count, 96u);
    // The last row: bottom corners (vertices 2 and 4 of its left tile: corner 3, then 2).
    const uint32_t lastRow = 6 + 24 + 7 * 12;
    EXPECT_FLOAT_EQ(Vertex(lastRow + 1)[8], 0.68f);
    EXPECT_FLOAT_EQ(Vertex(lastRow + 4)[8], 0.68f);
    EXPECT_FLOAT_EQ(Vertex(lastRow + 1)[1], (1.0f - 2.0f * 7 * 100 / 768.0f - 2.0f * 68 / 768.0f) + 1.0f / 768.0f);
}

TEST_F(Win360CoreUIRendererTest, WindowedDrawingHasNoBarsAndAnIdentityScreen) {
    OpenWithTextures();
    BorderOfSize(40, 100);
    RenderElements({Quad(1, 1, "red")});
    Load({"red", "green"});
    Backend().GetLog().Clear();
    Frame(1.0);
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Renderer().GetNumVertices(), 6u);
    EXPECT_EQ(Vertex(0)[0], Quad(1, 1, "red").points[0].x());
}

TEST_F(Win360CoreUIRendererTest, RenderAdvancesOncePerTimeAndStepsBackwardsByAMillisecond) {
    Open();
    RendererTest::StepEffect::Steps().clear();
    UIElementRenderData effect = Record(1, 1, "", 8);
    effect.effectClassName = "RendererTest::StepEffect";
    RenderElements({effect});
    ASSERT_EQ(Renderer().GetEffects().Size(), 1);
    Renderer().Render(0, 10.0);
    Renderer().Render(0, 10.0);
    Renderer().Render(0, 9.0);
    Renderer().Render(0, 9.5);
    ASSERT_EQ(RendererTest::StepEffect::Steps().size(), 3u);
    EXPECT_EQ(RendererTest::StepEffect::Steps()[0], 10.0);
    EXPECT_EQ(RendererTest::StepEffect::Steps()[1], static_cast<double>(0.001f));
    EXPECT_EQ(RendererTest::StepEffect::Steps()[2], 0.5);
    Renderer().SetPaused(true);
    Renderer().Render(0, 11.0);
    EXPECT_EQ(RendererTest::StepEffect::Steps().size(), 3u);
}

TEST_F(Win360CoreUIRendererTest, AnEmptyStretchDoesNotCountAsTimeOfTheFirstRecords) {
    Open();
    RendererTest::StepEffect::Steps().clear();
    Renderer().Render(0, 1.0);
    Renderer().Render(0, 31.0);
    UIElementRenderData effect = Record(1, 1, "", 8);
    effect.effectClassName = "RendererTest::StepEffect";
    RenderElements({effect});
    Renderer().Render(0, 31.25);
    ASSERT_EQ(RendererTest::StepEffect::Steps().size(), 1u);
    EXPECT_EQ(RendererTest::StepEffect::Steps()[0], 0.25);
}

TEST_F(Win360CoreUIRendererTest, TheSweepFreesUnusedTexturesBetweenTwentyAndFortySeconds) {
    OpenWithTextures();
    Renderer().LoadTexture("green", true);
    RenderElements({Quad(1, 1, "red"), Quad(2, 2, "green"), Quad(3, 3, "")});
    Load({"red", "green"});
    Frame(1.0);
    // Both records go; their textures stay in the list, unused from now on.
    Renderer().RemoveElement(Quad(1, 1, "red"), false);
    Renderer().RemoveElement(Quad(2, 2, "green"), false);
    ASSERT_TRUE(Renderer().HasTexture("red"));
    double time = 1.0;
    while (Renderer().HasTexture("red") && time < 60.0) {
        time += 0.5;
        Frame(time);
    }
    EXPECT_GT(time - 1.0, 20.0);
    EXPECT_LE(time - 1.0, 40.5);
    EXPECT_TRUE(Renderer().HasTexture("green"));
}

TEST_F(Win360CoreUIRendererTest, LoadFinishedIsAnsweredOnlyWhenReadyAndALevelRecordWasDrawn) {
    OpenWithTextures();
    Ptr<CoreUI::LoadFinished> load = CoreUI::LoadFinished::Create();
    Renderer().CaptureLastLevelTexture(load);
    // A texture whose load failed: its record is never drawn, and it does
    // not hold the level back. (A missing file ends the game instead.)
    RenderElements({Quad(1, 1, "red"), Quad(5, 5, "blue"), Quad(6, 6, "green")});
    Load({"red", "green", "blue"});
    Texture("blue")->GetResource()->SetState(Resources::Resource::Failed);
    ASSERT_EQ(Texture("blue")->GetState(), Resources::Resource::Failed);
    Frame(1.0);
    Frame(2.0);
    EXPECT_FALSE(load->GetFinished());  // not ready
    load->SetReady(true);
    Frame(3.0);
    EXPECT_FALSE(load->GetFinished());  // only element quads: no level drawn
    RenderElements({Quad(2, 2, "red", 1)});
    Texture("green")->GetResource()->SetState(Resources::Resource::Pending);
    Frame(4.0);
    EXPECT_FALSE(load->GetFinished());  // a texture still loading
    EXPECT_EQ(Renderer().GetNumVertices(), 12u);
    Texture("green")->GetResource()->SetState(Resources::Resource::Loaded);
    Frame(5.0);
    EXPECT_TRUE(load->GetFinished());
    EXPECT_TRUE(load->Handled());
    EXPECT_FALSE(Renderer().GetPendingLoadFinished().IsValid());
}

// On a full screen of another shape the game's picture is fitted between
// bars, which are drawn over everything: a quad that covers the picture
// hides what lies beneath it just as well. The game's half pixel is one of
// its 1024 x 768 screen: on a screen wider than 2048 pixels the picture then
// falls short of the last column, which shows what lies beneath.
TEST_F(Win360CoreUIRendererTest, NothingUnderAnOpaqueQuadOverTheWholeScreenIsDrawn) {
    OpenWithTextures();
    // The loading screen's picture of the level left behind: an opaque copy
    // of the back buffer over the whole 1024 x 768 window, half a pixel up
    // and left as every quad is written.
    struct Edges {
        float left, top, right, bottom;
    };
    const Edges screen{-1.0f - 1.0f / 1024.0f, 1.0f + 1.0f / 768.0f, 1.0f - 1.0f / 1024.0f, -1.0f + 1.0f / 768.0f};
    const float pixelX = 2.0f / 1024.0f;
    const float pixelY = 2.0f / 768.0f;
    auto picture = [&](float alpha, const Edges& e, bool diagonalOn02) {
        UIElementRenderData record = Quad(3, 3, "last_level_texture");
        record.points[0] = Math::float4(e.left, e.top, 0.0f, 1.0f);
        record.points[1] = Math::float4(e.left, e.bottom, 0.0f, 1.0f);
        record.points[2] = Math::float4(e.right, e.bottom, 0.0f, 1.0f);
        record.points[3] = Math::float4(e.right, e.top, 0.0f, 1.0f);
        if (diagonalOn02) {
            std::swap(record.points[1], record.points[2]);
        }
        record.color = Math::float4(1.0f, 1.0f, 1.0f, alpha);
        return record;
    };
    UIElementRenderData redCover = picture(1.0f, screen, false);
    redCover.textureName = "red";  // its texture has an alpha channel
    const struct {
        const char* name;
        UIElementRenderData cover;
        bool hides;
    } cases[] = {
        {"opaque over every pixel", picture(1.0f, screen, false), true},
        {"faded", picture(0.99f, screen, false), false},
        {"a pixel short on the left",
         picture(1.0f, {screen.left + pixelX, screen.top, screen.right, screen.bottom}, false), false},
        {"a pixel short at the top",
         picture(1.0f, {screen.left, screen.top - pixelY, screen.right, screen.bottom}, false), false},
        {"a pixel short on the right",
         picture(1.0f, {screen.left, screen.top, screen.right - pixelX, screen.bottom}, false), false},
        {"a pixel short at the bottom",
         picture(1.0f, {screen.left, screen.top, screen.right, screen.bottom + pixelY}, false), false},
        {"its triangles leave half of it", picture(1.0f, screen, true), false},
        {"a texture with alpha", redCover, false},
    };
    const struct {
        const char* name;
        int32_t width, height;
        float marginX, marginY;
        bool coverable;
    } screens[] = {
        {"the window", 0, 0, 0.0f, 0.0f, true},
        {"1280 x 1024, bars above and below", 1280, 1024, 0.0f, 32.0f, true},
        {"1280 x 768, bars left and right", 1280, 768, 128.0f, 0.0f, true},
        {"1920 x 1080, scaled up", 1920, 1080, 240.0f, 0.0f, true},
        {"2560 x 1440", 2560, 1440, 320.0f, 0.0f, false},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        if (s.width > 0) {
            Fullscreen(s.width, s.height, s.marginX, s.marginY);
        }
        // A frame at the new size first, then the level's copy taken afresh.
        _graphics->DoWork();
        Renderer().ClearPendingLoadFinished();
        Renderer().CaptureLastLevelTexture(CoreUI::LoadFinished::Create());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            RenderElements({Quad(1, 1, "red"), Quad(2, 2, "green"), c.cover, Quad(4, 4, "blue")});
            Load({"red", "green", "blue"});
            Backend().GetLog().Clear();
            const double time = Renderer().GetFrameTime() + 1.0;
            Frame(time);
            const std::vector<DrawCall> draws = Draws();
            // The quads under it (vertices 0 to 11) are neither drawn nor
            // left for the sweep; the one over it is drawn.
            size_t under = 0;
            for (const DrawCall& draw : draws) {
                under += draw.first < 12 ? 1 : 0;
            }
            EXPECT_EQ(under, c.hides && s.coverable ? 0u : 2u);
            // The cover itself (vertices 12 to 17) is drawn in every case.
            const Ptr<Resources::ManagedTexture> coverTexture =
                c.cover.textureName == "red" ? Texture("red") : Renderer().GetLastLevelTexture();
            const DrawCall cover{Tag(Renderer().GetGuiShader()), Tag(coverTexture), 12, 6};
            EXPECT_NE(std::find(draws.begin(), draws.end(), cover), draws.end());
            const DrawCall blue{Tag(Renderer().GetGuiShader()), Tag(Texture("blue")), 18, 6};
            EXPECT_NE(std::find(draws.begin(), draws.end(), blue), draws.end());
            EXPECT_EQ(Texture("green")->GetLastUseTime(), time);
            for (const UIElementRenderData& record :
                 {Quad(1, 1, "red"), Quad(2, 2, "green"), c.cover, Quad(4, 4, "blue")}) {
                Renderer().RemoveElement(record, false);
            }
        }
    }
}

// A level built under the loading picture sends its textures to the device
// while the picture hides it, within the frame's budget (at least one a
// frame), and is reported ready only once they are all there: its first
// frame in view uploads nothing. A texture the device is still making room
// for is asked again the next frame while the others go on. Frames without a
// cover preload nothing.
TEST_F(Win360CoreUIRendererTest, TexturesHiddenUnderTheLoadingPictureGoUpBeforeTheLevelIsReported) {
    OpenWithTextures();
    Renderer().SetUploadBytesPerFrame(4 * 4 * 4);  // one of the 4 x 4 pictures
    UIElementRenderData cover = Quad(4, 4, "last_level_texture");
    cover.points[0] = Math::float4(-1.0f - 1.0f / 1024.0f, 1.0f + 1.0f / 768.0f, 0.0f, 1.0f);
    cover.points[1] = Math::float4(-1.0f - 1.0f / 1024.0f, -1.0f + 1.0f / 768.0f, 0.0f, 1.0f);
    cover.points[2] = Math::float4(1.0f - 1.0f / 1024.0f, -1.0f + 1.0f / 768.0f, 0.0f, 1.0f);
    cover.points[3] = Math::float4(1.0f - 1.0f / 1024.0f, 1.0f + 1.0f / 768.0f, 0.0f, 1.0f);
    auto preloads = [&] {
        std::vector<std::string> textures;
        for (const std::string& call : Backend().GetLog().Calls()) {
            if (call.rfind("Texture::PreLoad(", 0) == 0) {
                textures.push_back(Win360CoreUIRendererTestArgs(call)[0]);
            }
        }
        return textures;
    };
    // The level's textures load (their frames draw no cover), then the
    // loading picture goes over them.
    RenderElements({Quad(1, 1, "red", 1), Quad(2, 2, "green", 1), Quad(3, 3, "blue", 1)});
    Load({"red", "green", "blue"});
    const std::string red = Tag(Texture("red"));
    const std::string green = Tag(Texture("green"));
    const std::string blue = Tag(Texture("blue"));
    struct Case {
        int greenHeld;
        std::vector<std::vector<std::string>> frames;
    };
    const Case cases[] = {
        {0, {{red}, {red, green}, {red, green, blue}}},
        {2, {{red}, {red, green, blue}, {red, green, blue}, {red, green}, {red, green, blue}}},
    };
    double time = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.greenHeld);
        for (const char* name : {"red", "green", "blue"}) {
            // New pixels: each goes up again.
            auto& fake = static_cast<Gfx::FakeTexture&>(*Texture(name)->GetResourcePointer()->GetD3D9Texture());
            std::unique_ptr<Gfx::TextureLevel> pixels = std::make_unique<Gfx::TextureLevel>(4, 4, true);
            ASSERT_TRUE(Gfx::Succeeded(fake.AdoptLevel(0, pixels)));
            fake.HoldPreLoads(name == std::string("green") ? c.greenHeld : 0);
        }
        Ptr<CoreUI::LoadFinished> load = CoreUI::LoadFinished::Create();
        load->SetReady(true);
        Renderer().CaptureLastLevelTexture(load);
        RenderElements({cover});
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE(f);
            Backend().GetLog().Clear();
            Frame(time++);
            EXPECT_EQ(preloads(), c.frames[f]);
            EXPECT_EQ(Draws().size(), 1u);  // the cover alone
            EXPECT_EQ(load->GetFinished(), f + 1 == c.frames.size());
        }
        Renderer().RemoveElement(cover, false);
        Backend().GetLog().Clear();
        Frame(time++);
        EXPECT_TRUE(preloads().empty());
        EXPECT_EQ(Draws().size(), 3u);
    }
}

// The game's first screen is built while the start-up picture still shows:
// its textures go up beneath the picture, within the frame's budget, while
// the picture alone is drawn; the first frame without it finds them all up.
TEST_F(Win360CoreUIRendererTest, TheFirstScreensTexturesGoUpWhileTheStartUpPictureHidesThem) {
    std::filesystem::create_directories(_shaderData.GetSandbox() / "export");
    ASSERT_TRUE(TestSupport::WriteFile(_shaderData.GetSandbox() / "export/startup.cfg", "logo 100\n"));
    PutTextures("size 4 4\nfill #808080FF\nwrite logo.jpg\n", "/branding");
    OpenWithTextures();
    Renderer().SetUploadBytesPerFrame(4 * 4 * 4);  // one of the 4 x 4 pictures
    const Ptr<Resources::ManagedTexture> logo = Renderer().GetStartup()->GetScreens().ValueAtIndex(0);
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        _graphics->DoWork();
        return logo->GetState() == Resources::Resource::Loaded;
    }));
    // A menu's quads, and a level's (a start straight into a level).
    RenderElements({Quad(1, 1, "red"), Quad(2, 2, "green", 1), Quad(3, 3, "blue")});
    Load({"red", "green", "blue"});
    auto preloads = [&] {
        std::vector<std::string> textures;
        for (const std::string& call : Backend().GetLog().Calls()) {
            if (call.rfind("Texture::PreLoad(", 0) == 0) {
                textures.push_back(Win360CoreUIRendererTestArgs(call)[0]);
            }
        }
        return textures;
    };
    for (const char* name : {"red", "green", "blue"}) {
        auto& fake = static_cast<Gfx::FakeTexture&>(*Texture(name)->GetResourcePointer()->GetD3D9Texture());
        std::unique_ptr<Gfx::TextureLevel> pixels = std::make_unique<Gfx::TextureLevel>(4, 4, true);
        ASSERT_TRUE(Gfx::Succeeded(fake.AdoptLevel(0, pixels)));
    }
    const std::string red = Tag(Texture("red"));
    const std::string green = Tag(Texture("green"));
    const std::string blue = Tag(Texture("blue"));
    const std::vector<std::vector<std::string>> frames = {{red}, {red, green}, {red, green, blue}};
    double time = 1.0;
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        Backend().GetLog().Clear();
        Frame(time++);
        ASSERT_TRUE(Renderer().GetStartup()->IsActive());
        EXPECT_EQ(preloads(), frames[f]);
        EXPECT_EQ(Draws(), (std::vector<DrawCall>{{Tag(Renderer().GetGuiShader()), Tag(logo), 18, 6}}));
    }
    Backend().GetLog().Clear();
    Frame(time + 100.0);
    EXPECT_FALSE(Renderer().GetStartup()->IsActive());
    EXPECT_TRUE(preloads().empty());
    EXPECT_EQ(Draws().size(), 3u);
    for (const char* name : {"red", "green", "blue"}) {
        EXPECT_EQ(Texture(name)->GetResourcePointer()->PreLoad(), Gfx::BaseTexture::PreLoadResult::Done) << name;
    }
}

// The start-up picture stands where the game's screens stand: on a full-screen
// display of another shape it keeps the 4:3 shape between the margins, as a
// record over the whole virtual screen does, and the bars are drawn after
// it, alone and over the first screen's records.
TEST_F(Win360CoreUIRendererTest, TheStartUpPictureIsFittedIntoTheScreenAsTheRecordsAre) {
    struct Case {
        const char* name;
        int32_t width, height;  // 0: a window
        float marginX, marginY;
        float left, top, right, bottom;  // the picture's edges in clip space, before the half pixel
    };
    const Case cases[] = {
        {"a window", 0, 0, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f, -1.0f},
        {"1280 x 1024, bars above and below", 1280, 1024, 0.0f, 32.0f, -1.0f, 0.9375f, 1.0f, -0.9375f},
        {"1280 x 768, bars left and right", 1280, 768, 128.0f, 0.0f, -0.8f, 1.0f, 0.8f, -1.0f},
    };
    Ptr<Resources::ManagedTexture> logo;
    ASSERT_NO_FATAL_FAILURE(OpenWithStartupLogo(logo));
    auto show = [&](const Case& c) {
        Fullscreen(c.width != 0 ? c.width : 1024, c.height != 0 ? c.height : 768, c.marginX, c.marginY);
        CoreGraphics::DisplayDevice::Instance()->SetFullscreenFlag(c.width != 0);
    };
    // Left, top, right and bottom of the six vertices from the first.
    auto edges = [&](uint32_t first) {
        std::vector<float> e = {Vertex(first)[0], Vertex(first)[1], Vertex(first)[0], Vertex(first)[1]};
        for (uint32_t v = first; v < first + 6; ++v) {
            e[0] = std::min(e[0], Vertex(v)[0]);
            e[1] = std::max(e[1], Vertex(v)[1]);
            e[2] = std::max(e[2], Vertex(v)[0]);
            e[3] = std::min(e[3], Vertex(v)[1]);
        }
        return e;
    };
    auto expectEdges = [](const std::vector<float>& e, const Case& c) {
        EXPECT_FLOAT_EQ(e[0], c.left - 1.0f / 1024.0f);
        EXPECT_FLOAT_EQ(e[1], c.top + 1.0f / 768.0f);
        EXPECT_FLOAT_EQ(e[2], c.right - 1.0f / 1024.0f);
        EXPECT_FLOAT_EQ(e[3], c.bottom + 1.0f / 768.0f);
    };
    const std::string gui = Tag(Renderer().GetGuiShader());
    const std::string quad = Tag(Renderer().GetQuadShader());
    // The picture drawn first, then the bars and the border tiles on a
    // display of another shape.
    auto expectDraws = [&](const Case& c, uint32_t pictureFirst) {
        const std::vector<DrawCall> draws = Draws();
        ASSERT_EQ(draws.size(), c.width != 0 ? 3u : 1u);
        EXPECT_EQ(draws[0], (DrawCall{gui, Tag(logo), pictureFirst, 6}));
        if (c.width != 0) {
            EXPECT_EQ(draws[1].effect, quad);
            EXPECT_EQ(draws[1].first, pictureFirst + 6);
            EXPECT_EQ(draws[1].count, 24u);
            EXPECT_EQ(draws[2].texture, Tag(Renderer().GetBorderTexture()));
        }
    };
    // Each display in turn; the picture's vertices follow the records'.
    double time = 1.0;
    auto frameEach = [&](const std::string& over, uint32_t pictureFirst) {
        for (const Case& c : cases) {
            SCOPED_TRACE(over + c.name);
            show(c);
            Backend().GetLog().Clear();
            Frame(time++);
            ASSERT_TRUE(Renderer().GetStartup()->IsActive());
            for (uint32_t first = 0; first <= pictureFirst; first += 6) {
                expectEdges(edges(first), c);
            }
            expectDraws(c, pictureFirst);
        }
    };
    frameEach("alone, ", 0);
    // A record over the whole virtual screen, beneath the picture.
    UIElementRenderData screenRecord = Quad(1, 1, "red");
    screenRecord.points[0] = Math::float4(-1.0f - 1.0f / 1024.0f, 1.0f + 1.0f / 768.0f, 0.0f, 1.0f);
    screenRecord.points[1] = Math::float4(1.0f - 1.0f / 1024.0f, 1.0f + 1.0f / 768.0f, 0.0f, 1.0f);
    screenRecord.points[2] = Math::float4(1.0f - 1.0f / 1024.0f, -1.0f + 1.0f / 768.0f, 0.0f, 1.0f);
    screenRecord.points[3] = Math::float4(-1.0f - 1.0f / 1024.0f, -1.0f + 1.0f / 768.0f, 0.0f, 1.0f);
    RenderElements({screenRecord});
    Load({"red"});
    frameEach("over the records, ", 6);
}

// A size asked for reaches the screen frames later (seconds under a slow
// window manager), and a window may show a size no one asked for (a panel
// over its bottom rows). Each frame, the frame of a switch too, is drawn for
// the size the window shows when it is drawn; the back buffer keeps the
// size asked for, and the copy to the window scales it whole into what the
// window shows. The pointer maps with the same fit: a click lands where the
// picture shows the point. Laid out for the asked 1280 x 1024 while the
// window still showed 1024 x 768, the start-up picture showed cut.
TEST_F(Win360CoreUIRendererTest, EachFrameIsDrawnForTheSizeTheWindowShowsThen) {
    Ptr<Resources::ManagedTexture> logo;
    ASSERT_NO_FATAL_FAILURE(OpenWithStartupLogo(logo, 1280, 1024));
    CoreGraphics::DisplayDevice* display = CoreGraphics::DisplayDevice::Instance();
    const Gfx::WindowHandle window = display->GetWindowHandle();
    struct Step {
        const char* name;
        bool altEnter;                     // the frame begins with Alt+Enter
        int32_t shownWidth, shownHeight;   // what the window shows in that frame
        uint32_t backWidth, backHeight;    // the size asked for
        float left, top;                   // the picture's edges in clip space, before the half pixel
        size_t draws;                      // the picture, and the bars and border tiles when fitted
    };
    // 1024 x 736: the picture 981.33 wide, 21.33 pixels of bar on each side.
    const float sideBar = 2.0f * (64.0f / 3.0f) / 1024.0f;
    const Step steps[] = {
        {"Alt+Enter: full screen asked, the window still shows 1024 x 768", true, 1024, 768, 1280, 1024, -1.0f, 1.0f, 1},
        {"the window grown", false, 1280, 1024, 1280, 1024, -1.0f, 0.9375f, 3},
        {"a panel over the full screen's bottom rows", false, 1024, 736, 1280, 1024, -1.0f + sideBar, 1.0f, 3},
        {"Alt+Enter: a window asked, the window still shows 1280 x 1024", true, 1280, 1024, 1024, 768, -1.0f, 0.9375f, 3},
        {"the window shrunk", false, 1024, 768, 1024, 768, -1.0f, 1.0f, 1},
        {"a panel over the window's bottom rows", false, 1024, 736, 1024, 768, -1.0f + sideBar, 1.0f, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Backend().GetFakeWindows().SetShownSize(window, step.shownWidth, step.shownHeight);
        if (step.altEnter) {
            Backend().GetFakeWindows().Post({window, Gfx::Msg::Command, 0, 0, 0});
        }
        Backend().GetLog().Clear();
        _graphics->DoWork();
        Gfx::Ref<Gfx::Surface> backBuffer;
        ASSERT_EQ(Backend().GetDevice()->GetBackBuffer(0, 0, Gfx::BackBufferType::Mono, backBuffer.Out()), Gfx::Results::Ok);
        Gfx::SurfaceDesc desc;
        backBuffer->GetDesc(desc);
        EXPECT_EQ(desc.width, step.backWidth);
        EXPECT_EQ(desc.height, step.backHeight);
        const std::vector<DrawCall> draws = Draws();
        ASSERT_EQ(draws.size(), step.draws);
        EXPECT_EQ(draws[0].texture, Tag(logo));
        float left = Vertex(0)[0];
        float right = left;
        float top = Vertex(0)[1];
        float bottom = top;
        for (uint32_t v = 0; v < 6; ++v) {
            left = std::min(left, Vertex(v)[0]);
            right = std::max(right, Vertex(v)[0]);
            top = std::max(top, Vertex(v)[1]);
            bottom = std::min(bottom, Vertex(v)[1]);
        }
        EXPECT_FLOAT_EQ(left, step.left - 1.0f / 1024.0f);
        EXPECT_FLOAT_EQ(right, -step.left - 1.0f / 1024.0f);
        EXPECT_FLOAT_EQ(top, step.top + 1.0f / 768.0f);
        EXPECT_FLOAT_EQ(bottom, -step.top + 1.0f / 768.0f);
        // Where the picture shows a point, in the window's pixels, a click
        // there maps back onto that point of the game's screen.
        for (const Math::float2 point : {Math::float2(100.0f, 80.0f), Math::float2(900.0f, 700.0f)}) {
            const float clipX = step.left * (1.0f - 2.0f * point.x() / 1024.0f);
            const float clipY = step.top * (1.0f - 2.0f * point.y() / 768.0f);
            const int32_t x = static_cast<int32_t>(std::lround((clipX + 1.0f) / 2.0f * static_cast<float>(step.shownWidth)));
            const int32_t y = static_cast<int32_t>(std::lround((1.0f - clipY) / 2.0f * static_cast<float>(step.shownHeight)));
            const Math::float2 mapped = display->ComputePixelPosition(Gfx::MakeLParam(x, y));
            EXPECT_NEAR(mapped.x(), point.x(), 1.0f) << "clicked at " << x << ", " << y;
            EXPECT_NEAR(mapped.y(), point.y(), 1.0f) << "clicked at " << x << ", " << y;
        }
    }
}

TEST_F(Win360CoreUIRendererTest, SkippedKindsAreNotDrawn) {
    OpenWithTextures();
    RenderElements({Quad(1, 1, "red"), Quad(2, 2, "red", 1)});
    Load({"red", "green"});
    Renderer().GetSkippedKinds().Append(1);
    Backend().GetLog().Clear();
    Frame(1.0);
    EXPECT_EQ(Renderer().GetNumVertices(), 6u);
    Renderer().GetSkippedKinds().Clear();
}

TEST_F(Win360CoreUIRendererTest, AScreenOfManyQuadsIsDrawnUpToTheBufferWithAWarning) {
    OpenWithTextures();
    Fullscreen(1280, 768, 128.0f, 0.0f);
    BorderOfSize(40, 100);
    Ptr<CoreUI::RenderUIElements> message = CoreUI::RenderUIElements::Create();
    for (uint32_t i = 0; i < 3000; ++i) {
        message->GetElements().Append(Quad(i + 1, static_cast<int32_t>(i + 1), i % 2 == 0 ? "red" : "green"));
    }
    Send(message.Cast<Messaging::Message>());
    Load({"red", "green"});
    _reports.Clear();
    Backend().GetLog().Clear();
    Frame(1.0);
    size_t warnings = 0;
    for (const TestSupport::ReportRecorder::Report& report : _reports.GetReports()) {
        warnings += report.kind == Core::ReportKind::Warning ? 1 : 0;
    }
    // The bars and the eight tile rows keep their room.
    const uint32_t fitting = 24 + 8 * 12;
    const uint32_t quads = (16384 - fitting) / 6;
    EXPECT_EQ(Renderer().GetNumVertices(), quads * 6 + fitting);
    EXPECT_EQ(Renderer().GetDroppedVertices(), (3000 - quads) * 6);
    EXPECT_EQ(warnings, 1u);
    // The tiles are the last batch, whole.
    const std::vector<DrawCall> draws = Draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().count, 96u);
}

TEST_F(Win360CoreUIRendererTest, DeviceLossDropsAndRemakesTheBuffer) {
    Open();
    Renderer().OnLostDevice();
    EXPECT_FALSE(Renderer().GetVertexBuffer().IsValid());
    EXPECT_FALSE(Renderer().GetLastLevelTexture().IsValid());
    Renderer().OnResetDevice();
    EXPECT_TRUE(Renderer().GetVertexBuffer().IsValid());
    EXPECT_TRUE(Renderer().GetLastLevelTexture().IsValid());
}

} // namespace
