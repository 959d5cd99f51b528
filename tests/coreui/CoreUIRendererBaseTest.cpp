#include "coreui/CoreUIRendererBase.h"

#include "DrawListTestSupport.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/MagicChangeImage.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "platform/gfx/fake/FakeDevice.h"
#include "platform/gfx/fake/FakeSurface.h"
#include "platform/gfx/fake/FakeTexture.h"
#include "platform/particles/ParticleLibrary.h"
#include "render/D3D9Texture.h"
#include "support/ClassRegistration.h"
#include "ui/EffectFinished.h"
#include "ui/FlushAllUIElements.h"
#include "ui/FlushUIElement.h"
#include "ui/LoadFinished.h"
#include "ui/ParticleFinished.h"
#include "ui/VideoFinished.h"
#include "io/IoServer.h"
#include "support/FileContents.h"
#include "video/VideoServer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace DrawListTest {
CORVANE_IMPLEMENT_CLASS(DrawListTest::CountingEffect, "TCFX", Core::RefCounted);

// A registered class that is no effect and must never be built as one: its
// construction alone ends the process, with a code of its own.
class NoEffect : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(DrawListTest::NoEffect);

public:
    NoEffect() { std::_Exit(4); }
};
CORVANE_IMPLEMENT_CLASS(DrawListTest::NoEffect, "TNFX", Core::RefCounted);
} // namespace DrawListTest
CORVANE_REGISTER_CLASS(DrawListTest::CountingEffect);
CORVANE_REGISTER_CLASS(DrawListTest::NoEffect);
[[maybe_unused]] static const bool kCountingEffectIsEffect =
    CoreUIEffectBase::RegisterEffectClass(DrawListTest::CountingEffect::RTTI);

namespace {

using DrawListTest::Record;
using Ids = std::vector<uint32_t>;

class CoreUIRendererBaseTest : public DrawListTest::Fixture {
protected:
    void Flush(const UIElementRenderData& record) {
        Ptr<CoreUI::FlushUIElement> message = CoreUI::FlushUIElement::Create();
        message->SetElement(record);
        Send(message.Cast<Messaging::Message>());
    }
    uint32_t LiveEmitters() const { return Platform::ParticleLibrary::Shared().LoadedEmitterCount(); }
};

TEST(CoreUIRendererBaseClassTest, ClassesAreRegistered) {
    const TestSupport::RegisteredClass classes[] = {
        {"CoreUIRendererBase", "UIRB", "Core::RefCounted"},
        {"Win360CoreUIRenderer", "WUIR", "CoreUIRendererBase"},
        {"CoreUI::CoreUIRenderer", "CUIR", "Win360CoreUIRenderer"},
        {"CoreUIGraphicsHandler", "UIGH", "Interface::InterfaceHandlerBase"},
        {"MagicParticle", "MPRC", "Resources::Resource"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST_F(CoreUIRendererBaseTest, RecordsAreDrawnByLayerInArrivalOrderAndChangeOnlyThroughUpdates) {
    Open();
    // Extreme layers, kinds no drawer knows, and two records on one layer.
    RenderElements({Record(1, 5), Record(2, 5), Record(3, INT_MIN, "", -1), Record(4, INT_MAX, "", 9),
                    Record(5, 0, "", 1000)});
    EXPECT_EQ(DrawnIds(), (Ids{3, 5, 1, 2, 4}));
    EXPECT_EQ(Renderer().GetNumElements(), 5);

    // A known record sent again is not changed.
    UIElementRenderData moved = Record(1, INT_MIN);
    moved.color = Math::float4(1, 0, 0, 1);
    RenderElements({moved});
    EXPECT_EQ(DrawnIds(), (Ids{3, 5, 1, 2, 4}));
    EXPECT_EQ(Renderer().GetDrawOrder()[2].renderData.color, Math::float4(1, 1, 1, 1));

    // An update moves record 3 behind those already on layer 5 and recolours
    // record 2; both show after the next rebuild. Updates for unknown ids are ignored.
    UIElementRenderData recoloured = Record(2, 5);
    recoloured.color = Math::float4(0, 1, 0, 1);
    UpdateElements({Record(3, 5, "", -1), recoloured, Record(77, 1)});
    EXPECT_EQ(DrawnIds(), (Ids{3, 5, 1, 2, 4}));
    RenderElements({});
    EXPECT_EQ(DrawnIds(), (Ids{5, 1, 2, 3, 4}));
    EXPECT_EQ(Renderer().GetDrawOrder()[2].renderData.color, Math::float4(0, 1, 0, 1));
    EXPECT_EQ(Renderer().GetDrawOrder()[3].renderData.kind, -1);

    // A removal of an unknown id changes nothing; a known one goes at once.
    Flush(Record(78, 0));
    Flush(Record(5, 0));
    EXPECT_EQ(DrawnIds(), (Ids{1, 2, 3, 4}));
    EXPECT_EQ(Renderer().GetElementIds().Size(), 4);
}

TEST_F(CoreUIRendererBaseTest, TexturesCountTheirRecords) {
    Open();
    // The transparent texture stands under "".
    Ptr<Resources::ManagedTexture> transparent = Texture("");
    ASSERT_TRUE(transparent.IsValid());
    EXPECT_EQ(transparent->GetResourceId(), Util::String("textures:system/transparent_15blue.jpg"));

    RenderElements({Record(1, 0, "ui/button"), Record(2, 0, "ui/button"), Record(3, 0, "ui/button"), Record(4, 0)});
    Ptr<Resources::ManagedTexture> button = Texture("ui/button");
    ASSERT_TRUE(button.IsValid());
    EXPECT_EQ(button->GetResourceId(), Util::String("textures:ui/button.jpg"));
    EXPECT_EQ(button->GetClientCount(), 1 + 3);  // the draw list's own load and its three records
    EXPECT_EQ(Renderer().GetDrawOrder()[0].texture, button);
    EXPECT_FALSE(Renderer().GetDrawOrder()[3].texture.IsValid());  // the empty name draws untextured

    Flush(Record(2, 0, "ui/button"));
    EXPECT_EQ(button->GetClientCount(), 3);
}

using CoreUIRendererBaseTextureDeathTest = CoreUIRendererBaseTest;

// A record names a texture the shipped tree must hold: an absurd name is
// a broken install like any missing picture, and is named as it stands.
TEST_F(CoreUIRendererBaseTextureDeathTest, AbsurdTextureNamesEndTheGameNamingThem) {
    struct Case { const char* name; const char* message; };
    const std::string longName(5000, 'x');
    const Case cases[] = {
        {"../../../../etc/passwd", "can't open file 'textures:../../../../etc/passwd.jpg' \\(.*: no such file\\)!"},
        {"%s%n%s", "can't open file 'textures:%s%n%s.jpg' \\(.*/textures/%s%n%s.jpg: no such file\\)!"},
        // Behind the assign the colon follows a '/': part of the path, no scheme.
        {"a:b/c", "can't open file 'textures:a:b/c.jpg' \\(.*/textures/a:b/c.jpg: no such file\\)!"},
        // However long, the name comes into the report as it stands.
        {longName.c_str(), "can't open file 'textures:x{4000}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                Open();
                RenderElements({Record(1, 0, c.name)});
                // Frames until the read comes back: a texture still on its way
                // has no resource yet, so the settling wait would end early.
                TestSupport::WaitFor([&] {
                    _graphics->DoWork();
                    return false;
                }, std::chrono::seconds(20));
            },
            ::testing::ExitedWithCode(3), c.message);
    }
}

TEST_F(CoreUIRendererBaseTest, GrayTexturesAreLoadedOncePerName) {
    Open();
    const int before = Renderer().GetTextures().Size();
    Renderer().LoadGrayTexture("ui/map");
    Renderer().LoadGrayTexture("ui/map");
    Renderer().LoadGrayTexture("");
    EXPECT_EQ(Renderer().GetTextures().Size(), before + 1);
    Ptr<Resources::ManagedTexture> gray = Texture("ui/map_grayscale");
    ASSERT_TRUE(gray.IsValid());
    EXPECT_EQ(gray->GetResourceId(), Util::String("textures:ui/map_grayscale.jpg"));
    EXPECT_EQ(gray->GetClientCount(), 1);
}

TEST_F(CoreUIRendererBaseTest, LevelTexturesCopyTheBackBuffer) {
    Open();
    // What the last finished frame left in the back buffer.
    Platform::Gfx::TextureLevel& back = Backend().GetDevice()->GetBackBufferSurface().GetLevel();
    for (uint32_t i = 0; i < back.GetWidth() * back.GetHeight() * 4; ++i) {
        back.GetBits()[i] = static_cast<uint8_t>(i * 7);
    }
    auto copiedPixels = [&](const Ptr<Resources::ManagedTexture>& texture) {
        auto* resource = static_cast<Direct3D9::D3D9Texture*>(texture->GetResource().Get());
        auto* copy = static_cast<Platform::Gfx::FakeTexture*>(resource->GetD3D9Texture());
        const Platform::Gfx::TextureLevel& level = copy->GetLevel(0);
        return std::vector<uint8_t>(level.GetBits(), level.GetBits() + level.GetWidth() * level.GetHeight() * 4);
    };
    const std::vector<uint8_t> expected(back.GetBits(), back.GetBits() + back.GetWidth() * back.GetHeight() * 4);

    RenderElements({Record(1, 0, "current_level_texture")});
    Ptr<Resources::ManagedTexture> current = Renderer().GetDrawOrder()[0].texture;
    ASSERT_TRUE(current.IsValid());
    EXPECT_EQ(current, Renderer().GetCurrentLevelTexture());
    EXPECT_EQ(current->GetClientCount(), 1);
    EXPECT_EQ(current->GetResource()->GetResourceId(), Util::String("current_level_texture"));
    EXPECT_EQ(copiedPixels(current), expected);

    // A level load keeps its message and copies the frame into the last level
    // texture; a second message while one is pending is ignored.
    Ptr<CoreUI::LoadFinished> first = CoreUI::LoadFinished::Create();
    Ptr<CoreUI::LoadFinished> second = CoreUI::LoadFinished::Create();
    EXPECT_TRUE(Send(first.Cast<Messaging::Message>()));
    Ptr<Resources::ManagedTexture> last = Renderer().GetLastLevelTexture();
    EXPECT_TRUE(Send(second.Cast<Messaging::Message>()));
    EXPECT_EQ(Renderer().GetPendingLoadFinished(), first);
    EXPECT_EQ(Renderer().GetLastLevelTexture(), last);
    EXPECT_EQ(last->GetResourceId(), Util::String("last_level_texture"));
    EXPECT_EQ(copiedPixels(last), expected);
    RenderElements({Record(2, 0, "last_level_texture")});
    EXPECT_EQ(last->GetClientCount(), 1);

    // The last record that names the current level texture gives its copy back.
    Flush(Record(1, 0, "current_level_texture"));
    EXPECT_EQ(current->GetClientCount(), 0);
    EXPECT_FALSE(current->GetResource().IsValid());
    Flush(Record(2, 0, "last_level_texture"));
    EXPECT_EQ(last->GetClientCount(), 0);
}

TEST_F(CoreUIRendererBaseTest, ParticleRecordsOwnTheirEmitters) {
    Open();
    AddDemoParticle("glow");
    const uint32_t emittersBefore = LiveEmitters();
    UIElementRenderData fading = Record(1, 0, "", 3);
    fading.particleName = "glow";
    fading.fadeOutTime = 1.0;
    UIElementRenderData plain = Record(2, 0, "", 3);
    plain.particleName = "glow";
    UIElementRenderData unknown = Record(3, 0, "", 3);
    unknown.particleName = "no_such_effect";
    RenderElements({fading, plain, unknown});
    EXPECT_EQ(Renderer().GetEmitters().Size(), 2);
    EXPECT_EQ(LiveEmitters(), emittersBefore + 2);
    EXPECT_EQ(Renderer().GetNumElements(), 3);  // the one without emitter stays

    Ptr<CoreUI::ParticleFinished> fadingDone = CoreUI::ParticleFinished::Create();
    fadingDone->SetElementId(1);
    Ptr<CoreUI::ParticleFinished> plainDone = CoreUI::ParticleFinished::Create();
    plainDone->SetElementId(2);
    Ptr<CoreUI::ParticleFinished> again = CoreUI::ParticleFinished::Create();
    again->SetElementId(2);
    for (const auto& message : {fadingDone, plainDone, again}) {
        EXPECT_TRUE(Send(message.Cast<Messaging::Message>()));
    }
    EXPECT_EQ(Renderer().GetParticleFinished().Size(), 2);  // the first registration of an id stays

    // A fading removal keeps the emitter running; the record is counted for good.
    Flush(fading);
    EXPECT_TRUE(Renderer().GetEmitters().Contains(1));
    EXPECT_FALSE(fadingDone->GetFinished());
    EXPECT_EQ(Renderer().GetFadingElements().Size(), 1);
    EXPECT_TRUE(Renderer().GetFadingElements().ValueAtIndex(0).renderData.fadingOut);
    EXPECT_EQ(Renderer().GetElements().Size(), 2);
    EXPECT_EQ(Renderer().GetNumElements(), 3);

    // A plain removal unloads the emitter and signals its message.
    Flush(plain);
    EXPECT_FALSE(Renderer().GetEmitters().Contains(2));
    EXPECT_EQ(LiveEmitters(), emittersBefore + 1);
    EXPECT_TRUE(plainDone->GetFinished());
    EXPECT_TRUE(plainDone->Handled());
    EXPECT_FALSE(again->GetFinished());
    EXPECT_FALSE(Renderer().GetParticleFinished().Contains(2));
}

TEST_F(CoreUIRendererBaseTest, ParticleUpdatesMoveTheEmitterAndAskItToStop) {
    Open();
    AddDemoParticle("glow");
    UIElementRenderData record = Record(4, 0, "", 3);
    record.particleName = "glow";
    record.points[0] = Math::float4(0.25f, 0.5f, 0.0f, 1.0f);
    RenderElements({record});
    ASSERT_TRUE(Renderer().GetEmitters().Contains(4));
    Ptr<CoreUI::ParticleFinished> done = CoreUI::ParticleFinished::Create();
    done->SetElementId(4);
    Send(done.Cast<Messaging::Message>());

    record.positionMode = true;
    record.stopRequested = true;
    UpdateElements({record});
    EXPECT_TRUE(Renderer().GetEmitters()[4]->GetPositionMode());
    EXPECT_TRUE(done->GetFinished());
    EXPECT_FALSE(done->Handled());  // only the finished flag: the handled flag is the renderer's frame's

    // The image change reaches a known emitter; an unknown id gets the console line.
    _reports.Clear();
    Renderer().ChangeParticleImage(4, 0, 0, 0, 0);
    EXPECT_EQ(_reports.Printed(), "");
    Ptr<Graphics::MagicChangeImage> change = Graphics::MagicChangeImage::Create();
    change->SetElementId(99);
    EXPECT_TRUE(Send(change.Cast<Messaging::Message>()));
    EXPECT_EQ(_reports.Printed(), "\nEmitter change FAILED! Can't find particle or it's not created yet!\n");
}

TEST_F(CoreUIRendererBaseTest, EffectRecordsSetUpAndDiscardTheirEffect) {
    Open();
    DrawListTest::CountingEffect::Setups() = 0;
    DrawListTest::CountingEffect::Discards() = 0;
    UIElementRenderData record = Record(8, 0, "", 8);
    record.effectClassName = "DrawListTest::CountingEffect";
    RenderElements({record});
    EXPECT_EQ(DrawListTest::CountingEffect::Setups(), 1);
    ASSERT_TRUE(Renderer().GetEffects().Contains(8));
    Ptr<CoreUI::EffectFinished> done = CoreUI::EffectFinished::Create();
    done->SetElementId(8);
    Send(done.Cast<Messaging::Message>());

    Flush(record);
    EXPECT_EQ(DrawListTest::CountingEffect::Discards(), 1);
    EXPECT_FALSE(Renderer().GetEffects().Contains(8));
    EXPECT_TRUE(done->GetFinished());
    EXPECT_TRUE(done->Handled());
}

TEST_F(CoreUIRendererBaseTest, VideoRecordsPlayTheirVideoUntilRemoved) {
    Open();
    ASSERT_TRUE(IO::IoServer::Instance()->CreateDirectory(IO::URI("root:export_win32/video/plain")));
    for (const std::string file : {"plain", "plain.ogv"}) {
        std::ifstream in(std::string(CORVANE_VIDEO_FIXTURES) + "/plain/" + file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_TRUE(TestSupport::WriteFile(_shaderData.GetSandbox() / ("export_win32/video/plain/" + file), bytes.str()));
    }
    // Fading or not, a removal stops the video and signals its message.
    UIElementRenderData record = Record(5, 0, "", 4);
    record.videoName = "video:plain/plain.ogv";
    record.videoType = "plain";
    record.fadeOutTime = 2.0;
    RenderElements({record});
    WonderVideo::VideoServer* videos = WonderVideo::VideoServer::Instance();
    ASSERT_TRUE(Renderer().GetVideos().Contains(5));
    EXPECT_TRUE(videos->HasVideo("video:plain/plain.ogv"));
    Ptr<CoreUI::VideoFinished> done = CoreUI::VideoFinished::Create();
    done->SetElementId(5);
    Send(done.Cast<Messaging::Message>());

    Flush(record);
    EXPECT_FALSE(Renderer().GetVideos().Contains(5));
    EXPECT_FALSE(videos->HasVideo("video:plain/plain.ogv"));
    EXPECT_TRUE(done->GetFinished());
    EXPECT_EQ(Renderer().GetFadingElements().Size(), 1);
}

// Only effects are created from a record's class name: anything else,
// registered or not, ends the program naming the class, and a registered
// class that is no effect is never constructed.
TEST(CoreUIRendererBaseDeathTest, UnknownEffectClassIsFatal) {
    const char* names[] = {"NoSuchEffect", "Resources::ManagedTexture", "DrawListTest::NoEffect", "", "%s%s%n"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(
            {
                Ptr<CoreUI::CoreUIRenderer> renderer = CoreUI::CoreUIRenderer::Create();
                UIElementRenderData record = Record(1, 0, "", 8);
                record.effectClassName = name;
                renderer->AddElement(record);
            },
            ::testing::ExitedWithCode(3), std::string("Effect class: \\[") + name + "\\] not exist!");
    }
}

TEST_F(CoreUIRendererBaseTest, CursorLinkedPointsInAWindow) {
    Open();
    Ptr<Graphics::LinkElementToCursor> link = Graphics::LinkElementToCursor::Create();
    link->SetElementId(7);
    Send(link.Cast<Messaging::Message>());
    EXPECT_EQ(Renderer().GetCursorLinkedPoints(Record(6, 0)).Size(), 0);

    // The square's centre lands on the mouse, half a pixel off.
    struct Case {
        int32_t mouseX, mouseY;
        float centreX, centreY;
    };
    const Case cases[] = {{512, 384, 0.0f, 0.0f}, {256, 192, -0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseX);
        MoveMouse(c.mouseX, c.mouseY);
        Util::Array<Math::float4> points = Renderer().GetCursorLinkedPoints(Record(7, 0));
        ASSERT_EQ(points.Size(), 4);
        const float dx = c.centreX - 1.0f / 1024.0f;
        const float dy = c.centreY + 1.0f / 768.0f;
        EXPECT_FLOAT_EQ(points[0].x(), -0.1f + dx);
        EXPECT_FLOAT_EQ(points[0].y(), 0.1f + dy);
        EXPECT_FLOAT_EQ(points[2].x(), 0.1f + dx);
        EXPECT_FLOAT_EQ(points[2].y(), -0.1f + dy);
    }

    Ptr<Graphics::UnLinkElementFromCursor> unlink = Graphics::UnLinkElementFromCursor::Create();
    unlink->SetElementId(7);
    Send(unlink.Cast<Messaging::Message>());
    EXPECT_EQ(Renderer().GetCursorLinkedPoints(Record(7, 0)).Size(), 0);
}

TEST_F(CoreUIRendererBaseTest, CursorLinkedPointsFullScreen) {
    Open(true, 1280, 1024);
    ASSERT_TRUE(CoreGraphics::DisplayDevice::Instance()->IsFullscreen());
    Renderer().SetScreenMargin(Math::float2(0.0f, 32.0f));
    MoveMouse(640, 512);
    Ptr<Graphics::LinkElementToCursor> link = Graphics::LinkElementToCursor::Create();
    link->SetElementId(7);
    Send(link.Cast<Messaging::Message>());

    // Offset in window pixels: the corners scale by 1024 / 1280 and 768 / 1024.
    Util::Array<Math::float4> points = Renderer().GetCursorLinkedPoints(Record(7, 0));
    ASSERT_EQ(points.Size(), 4);
    EXPECT_FLOAT_EQ(points[0].x(), -0.08f - 1.0f / 1280.0f);
    EXPECT_FLOAT_EQ(points[0].y(), 0.075f + 1.0f / 1024.0f);

    // Offset in 1024 x 768 units: scaled to the picture inside the margins.
    link->SetOffsetX(10.0f);
    link->SetOffsetY(20.0f);
    link->SetLinkFlag(false);
    points = Renderer().GetCursorLinkedPoints(Record(7, 0));
    const float cx = (640.0f - 12.5f) / 640.0f - 1.0f;
    const float cy = -((512.0f - 25.0f) / 512.0f - 1.0f);
    EXPECT_FLOAT_EQ(points[0].x(), -0.1f + cx - 1.0f / 1280.0f);
    EXPECT_FLOAT_EQ(points[0].y(), 0.1f * 0.9375f + cy + 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(points[2].x(), 0.1f + cx - 1.0f / 1280.0f);
}

TEST_F(CoreUIRendererBaseTest, FlushAllReleasesTheOwnersRecordsSoTheirIdsDrawAgain) {
    Open();
    AddDemoParticle("glow");
    const uint32_t emittersBefore = LiveEmitters();
    UIElementRenderData particle = Record(1, 0, "", 3, 10);
    particle.particleName = "glow";
    UIElementRenderData fading = Record(2, 0, "ui/panel", 0, 10);
    fading.fadeOutTime = 0.5;
    RenderElements({particle, fading, Record(3, 1, "ui/panel", 0, 10), Record(4, 2, "ui/panel", 0, 20)});
    Ptr<CoreUI::ParticleFinished> done = CoreUI::ParticleFinished::Create();
    done->SetElementId(1);
    Send(done.Cast<Messaging::Message>());
    Ptr<Graphics::LinkElementToCursor> link = Graphics::LinkElementToCursor::Create();
    link->SetElementId(3);
    Send(link.Cast<Messaging::Message>());
    Ptr<Resources::ManagedTexture> panel = Texture("ui/panel");
    EXPECT_EQ(panel->GetClientCount(), 4);

    Ptr<CoreUI::FlushAllUIElements> flush = CoreUI::FlushAllUIElements::Create();
    flush->SetOwnerId(10);
    EXPECT_TRUE(Send(flush.Cast<Messaging::Message>()));
    EXPECT_EQ(DrawnIds(), (Ids{4}));
    EXPECT_EQ(Renderer().GetElementIds().Size(), 1);
    EXPECT_EQ(LiveEmitters(), emittersBefore);
    EXPECT_TRUE(done->GetFinished());
    EXPECT_EQ(Renderer().GetCursorLinks().Size(), 0);
    EXPECT_EQ(panel->GetClientCount(), 2);
    EXPECT_EQ(Renderer().GetFadingElements().Size(), 1);
    EXPECT_EQ(Renderer().GetNumElements(), 2);

    // The proxy may still send an update for a flushed element: ignored.
    UpdateElements({Record(3, 5, "ui/panel", 0, 10)});
    EXPECT_EQ(DrawnIds(), (Ids{4}));
    // Ids come back to a new record, which is drawn.
    RenderElements({Record(3, 0, "", 0, 10), Record(4, 2, "ui/panel", 0, 20)});
    EXPECT_EQ(DrawnIds(), (Ids{3, 4}));
}

} // namespace
