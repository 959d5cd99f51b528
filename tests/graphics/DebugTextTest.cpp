/*
 * Checks how debug texts are collected and handed over once per frame, and how the graphics
 * handler opens, draws with and closes its shaders and text renderer. The graphics run on a fake
 * backend whose log gives the order of device calls, while a replaced UI renderer callback gathers
 * the messages in _passedOn. SetUp opens the graphics before the display, and the display is
 * released before the graphics are closed.
 */
#include "graphics/DebugTextRenderer.h"

#include "foundation/threading/Thread.h"

#include "GraphicsTestSupport.h"
#include "graphics/Display.h"
#include "graphics/GraphicsHandler.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/RenderDebugText.h"
#include "graphics/UIRendererSeams.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "render/ShaderServer.h"
#include "render/TextRenderer.h"
#include "support/ReportRecorder.h"
#include "support/ShaderData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace Gfx = Platform::Gfx;

// The graphics side open on the fake, with the messages that reach the
// CoreUI side caught.
class DebugTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        _backend = std::make_unique<Gfx::FakeBackend>(GraphicsTest::Monitor(1920, 1080));
        // Puts the fake in place before the graphics open, so the calls made while opening already
        // land in its log.
        _scope = std::make_unique<Gfx::ScopedBackend>(*_backend);
        // The callback is shared beyond this fixture and the new one captures this, so the old one
        // is kept and put back in TearDown.
        _savedSeam = Graphics::UIRenderer().handleMessage;
        Graphics::UIRenderer().handleMessage = [this](const Ptr<Messaging::Message>& message) {
            _passedOn.push_back(message);
            // False reports the message as not handled, which the first test checks on the message
            // itself.
            return false;
        };
        _graphics = Graphics::GraphicsInterface::Create();
        _graphics->Open();
        _display = Graphics::Display::Create();
        _display->SetPortrait(false);
        _display->Open();
    }
    void TearDown() override {
        _display = nullptr;
        // A test may have closed the graphics already; the handler is then gone and a second Close
        // is skipped.
        if (_graphics->GetHandler()) {
            _graphics->Close();
        }
        _graphics = nullptr;
        _passedOn.clear();
        Graphics::UIRenderer().handleMessage = _savedSeam;
    }
    Graphics::GraphicsHandler& Handler() { return *_graphics->GetHandler(); }

    TestSupport::ReportRecorder _reports;
    TestSupport::ShaderDataScope _shaderData;
    std::unique_ptr<Gfx::FakeBackend> _backend;
    // Declared after the backend it refers to, so it is destroyed before it.
    std::unique_ptr<Gfx::ScopedBackend> _scope;
    std::function<bool(const Ptr<Messaging::Message>&)> _savedSeam;
    std::vector<Ptr<Messaging::Message>> _passedOn;
    Ptr<Graphics::GraphicsInterface> _graphics;
    Ptr<Graphics::Display> _display;
};

TEST_F(DebugTextTest, EachFrameSendsTheCollectedTextsEvenNone) {
    Ptr<Debug::DebugTextRenderer> collector = Debug::DebugTextRenderer::Create();
    // A frame without texts still sends a message, with an empty list.
    collector->OnFrame();
    // The same text twice at the same place: both are kept, nothing is merged.
    collector->DrawText("same", Math::float4(1, 1, 1, 1), 0.25f, 0.5f);
    collector->DrawText("same", Math::float4(1, 1, 1, 1), 0.25f, 0.5f);
    collector->OnFrame();
    ASSERT_EQ(_passedOn.size(), 2u);
    auto* empty = static_cast<Debug::RenderDebugText*>(_passedOn[0].Get());
    auto* two = static_cast<Debug::RenderDebugText*>(_passedOn[1].Get());
    ASSERT_TRUE(_passedOn[0]->CheckId(Debug::RenderDebugText::MessageId));
    EXPECT_TRUE(empty->GetTextElements().IsEmpty());
    EXPECT_EQ(empty->GetThreadId(), Threading::Thread::GetMyThreadId());
    EXPECT_FALSE(empty->Handled());
    ASSERT_EQ(two->GetTextElements().Size(), 2);
    EXPECT_EQ(two->GetTextElements()[1].GetText(), "same");
    EXPECT_EQ(two->GetTextElements()[1].GetY(), 0.5f);
    // Handing over empties the collector, so a text is sent in one frame only unless it is drawn
    // again.
    EXPECT_TRUE(collector->GetTextElements().IsEmpty());
    // Its texts are not moved into the text renderer.
    EXPECT_TRUE(CoreGraphics::TextRenderer::Instance()->GetTextElements().IsEmpty());
}

TEST_F(DebugTextTest, TheHandlerOpensDrawsAndClosesShadersAndText) {
    EXPECT_TRUE(Handler().GetShaderServer()->IsOpen());
    EXPECT_EQ(Handler().GetShaderServer()->GetShaders().Size(), 5);
    ASSERT_TRUE(Handler().GetTextRenderer()->IsOpen());
    // The shaders load on the render device, before the text renderer's font.
    std::vector<std::string> methods = _backend->GetLog().Methods();
    // Gives the position of the first call with that name, or the list's size if there is none. It
    // holds methods by reference, so it reads the new list once methods is filled again below.
    auto at = [&](const char* method) { return std::find(methods.begin(), methods.end(), method) - methods.begin(); };
    EXPECT_LT(at("Direct3D::CreateDevice"), at("Device::CreateEffect"));
    EXPECT_LT(at("Device::CreateEffect"), at("Device::CreateFont"));

    Handler().GetTextRenderer()->AddTextElement(
        CoreGraphics::TextElement(Threading::Thread::GetMyThreadId(), "fps", Math::float4(1, 1, 1, 1), 0.0f, 0.0f));
    // Drops the calls made while opening, so the order below is that of this one frame.
    _backend->GetLog().Clear();
    _graphics->DoWork();
    methods = _backend->GetLog().Methods();
    // Text has to be drawn while the scene is still open.
    EXPECT_LT(at("Font::DrawTextW"), at("Device::EndScene"));
    EXPECT_TRUE(Handler().GetTextRenderer()->GetTextElements().IsEmpty());

    // Taken before Close, since Handler() needs the open graphics. These pointers keep both
    // objects alive, so their state can still be asked afterwards.
    Ptr<CoreGraphics::ShaderServer> shaders = Handler().GetShaderServer();
    Ptr<CoreGraphics::TextRenderer> text = Handler().GetTextRenderer();
    _display = nullptr;
    _graphics->Close();
    EXPECT_FALSE(shaders->IsOpen());
    EXPECT_FALSE(text->IsOpen());
}

} // namespace
