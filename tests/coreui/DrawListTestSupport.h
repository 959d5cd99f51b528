#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "DemoEmitters.h"
#include "coreui/CoreUIEffectBase.h"
#include "coreui/CoreUIRenderer.h"
#include "coreui/MagicParticle.h"
#include "coreui/MagicServer.h"
#include "graphics/Display.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/display/DisplayDevice.h"
#include "io/IoInterface.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/ManagedTexture.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"
#include "support/WaitFor.h"
#include "ui/RenderUIElements.h"
#include "ui/UpdateUIElement.h"

namespace DrawListTest {

// A transition effect that counts what the draw list asks of it.
class CountingEffect : public CoreUIEffectBase {
    CORVANE_DECLARE_CLASS(DrawListTest::CountingEffect);

public:
    static int& Setups() {
        static int count = 0;
        return count;
    }
    static int& Discards() {
        static int count = 0;
        return count;
    }
    void Setup() override { ++Setups(); }
    void Discard() override { ++Discards(); }

protected:
    ~CountingEffect() override = default;
};

// A record of the given kind with four corners around the centre of the screen.
inline UIElementRenderData Record(uint32_t id, int32_t layer, const char* textureName = "", int32_t kind = 0,
                                  uint32_t owner = 1) {
    UIElementRenderData record;
    record.elementId = id;
    record.layer = layer;
    record.textureName = textureName;
    record.kind = kind;
    record.ownerThreadId = owner;
    record.points[0] = Math::float4(-0.1f, 0.1f, 0.0f, 1.0f);
    record.points[1] = Math::float4(-0.1f, -0.1f, 0.0f, 1.0f);
    record.points[2] = Math::float4(0.1f, -0.1f, 0.0f, 1.0f);
    record.points[3] = Math::float4(0.1f, 0.1f, 0.0f, 1.0f);
    return record;
}

// The graphics side as the game runs it, on the fake device: the graphics
// interface with its handler, the display opened windowed (or full screen on
// the given monitor), textures loading through the IO thread. Messages go
// through the interface, as every sender sends them.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override { _io->Open(); }
    void TearDown() override {
        _display = nullptr;
        if (_graphics) {
            _graphics->Close();
        }
        _graphics = nullptr;
        _scope.reset();
        _backend.reset();
        _io->Close();
    }
    void Open(bool fullscreen = false, int32_t width = 1920, int32_t height = 1080) {
        OpenGraphics(width, height);
        OpenDisplay(fullscreen);
    }
    // The graphics side with its servers, before the display's devices open.
    void OpenGraphics(int32_t width = 1920, int32_t height = 1080) {
        Platform::Gfx::DisplayFacts facts;
        facts.desktop = {static_cast<uint32_t>(width), static_cast<uint32_t>(height), 60,
                         Platform::Gfx::Format::X8R8G8B8};
        facts.modes = {{1024, 768, 60, Platform::Gfx::Format::X8R8G8B8}};
        facts.monitors = {{0, 0, width, height}};
        _backend = std::make_unique<Platform::Gfx::FakeBackend>(facts);
        _scope = std::make_unique<Platform::Gfx::ScopedBackend>(*_backend);
        _graphics = Graphics::GraphicsInterface::Create();
        _graphics->Open();
    }
    void OpenDisplay(bool fullscreen = false) {
        _display = Graphics::Display::Create();
        _display->SetFullscreen(fullscreen);
        _display->Open();
        ASSERT_NE(CoreUI::CoreUIRenderer::Instance(), nullptr);
        ASSERT_TRUE(CoreUI::CoreUIRenderer::Instance()->IsOpen());
    }
    CoreUI::CoreUIRenderer& Renderer() { return *CoreUI::CoreUIRenderer::Instance(); }
    bool Send(const Ptr<Messaging::Message>& message) { return _graphics->Send(message); }
    void RenderElements(std::initializer_list<UIElementRenderData> records) {
        Ptr<CoreUI::RenderUIElements> message = CoreUI::RenderUIElements::Create();
        for (const UIElementRenderData& record : records) {
            message->GetElements().Append(record);
        }
        Send(message.Cast<Messaging::Message>());
    }
    void UpdateElements(std::initializer_list<UIElementRenderData> records) {
        Ptr<CoreUI::UpdateUIElement> message = CoreUI::UpdateUIElement::Create();
        for (const UIElementRenderData& record : records) {
            message->GetElements().Append(record);
        }
        Send(message.Cast<Messaging::Message>());
    }
    // Element ids in the order they are drawn.
    std::vector<uint32_t> DrawnIds() {
        std::vector<uint32_t> ids;
        for (const UIElementDrawRecord& draw : Renderer().GetDrawOrder()) {
            ids.push_back(draw.renderData.elementId);
        }
        return ids;
    }
    // The texture under the name in the draw list, or null.
    Ptr<Resources::ManagedTexture> Texture(const char* name) {
        int index = Renderer().GetTextures().FindIndex(Util::StringAtom(name));
        return index == -1 ? nullptr : Renderer().GetTextures().ValueAtIndex(index);
    }
    // Frames until the IO thread has answered every texture load.
    void SettleLoads() {
        EXPECT_TRUE(TestSupport::WaitFor([&] {
            _graphics->DoWork();
            for (int i = 0; i < Renderer().GetTextures().Size(); ++i) {
                if (Renderer().GetTextures().ValueAtIndex(i)->GetState() == Resources::Resource::Pending) {
                    return false;
                }
            }
            return true;
        }));
    }
    // The particle server's template of a demo effect under the name.
    void AddDemoParticle(const char* name) {
        Ptr<MagicParticle> particle = MagicParticle::Create();
        particle->SetEmitter(CoreUITest::LoadFirstEmitter(CoreUITest::ReadEmitterBlob(std::string(name) + ".particles")));
        ASSERT_NE(particle->GetEmitter(), 0u);
        Magic::MagicServer::Instance()->AddParticle(name, particle);
    }
    void MoveMouse(int32_t x, int32_t y) {
        CoreGraphics::DisplayDevice* display = CoreGraphics::DisplayDevice::Instance();
        _backend->GetFakeWindows().SendMessage(display->GetWindowHandle(), Platform::Gfx::Msg::MouseMove, 0,
                                               Platform::Gfx::MakeLParam(x, y));
    }
    // A full-screen display of the given size and margins, which the window
    // shows.
    void Fullscreen(int32_t width, int32_t height, float marginX, float marginY) {
        CoreGraphics::DisplayDevice* display = CoreGraphics::DisplayDevice::Instance();
        CoreGraphics::DisplayMode mode = display->GetDisplayMode();
        mode.SetWidth(width);
        mode.SetHeight(height);
        mode.SetBorderX(marginX);
        mode.SetBorderY(marginY);
        display->SetDisplayMode(mode);
        display->SetFullscreenFlag(true);
        _backend->GetFakeWindows().SetShownSize(display->GetWindowHandle(), width, height);
    }
    Platform::Gfx::FakeBackend& Backend() { return *_backend; }

    TestSupport::ReportRecorder _reports;
    TestSupport::ShaderDataScope _shaderData;
    Ptr<IO::IoInterface> _io = IO::IoInterface::Create();
    std::unique_ptr<Platform::Gfx::FakeBackend> _backend;
    std::unique_ptr<Platform::Gfx::ScopedBackend> _scope;
    Ptr<Graphics::GraphicsInterface> _graphics;
    Ptr<Graphics::Display> _display;
};

} // namespace DrawListTest
