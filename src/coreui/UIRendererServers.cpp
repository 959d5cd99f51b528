/*
 * Owns the UI renderer, its message handler and the font and magic servers, and offers them to the
 * graphics library through a table of callbacks. The table is filled during static initialisation.
 * The objects must be created before OpenServers, and closed before ReleaseServers lets them go.
 */
#include "coreui/UIRendererServers.h"

#include "graphics/UIRendererSeams.h"
#include "render/ShaderInstance.h"

namespace CoreUI {

namespace {

bool FillUIRendererSeams() {
    Graphics::UIRendererSeams& seams = Graphics::UIRenderer();
    UIRendererServers& servers = UIRendererServers::Instance();
    // The callbacks keep a reference to the single instance, which stays valid because it is a
    // function-local static.
    seams.createServers = [&servers] { servers.CreateServers(); };
    seams.createRenderer = [&servers] { servers.CreateRenderer(); };
    seams.openServers = [&servers] { servers.OpenServers(); };
    seams.closeRenderer = [&servers] { servers.CloseRenderer(); };
    seams.closeFontServer = [&servers] { servers.CloseFontServer(); };
    seams.releaseServers = [&servers] { servers.ReleaseServers(); };
    seams.renderFrame = [&servers](double timeSec) { servers.RenderFrame(timeSec); };
    // Does nothing without a renderer, as before CreateRenderer or after ReleaseServers.
    seams.onLostDevice = [&servers] {
        if (servers.GetRenderer()) {
            servers.GetRenderer()->OnLostDevice();
        }
    };
    seams.onResetDevice = [&servers] {
        if (servers.GetRenderer()) {
            servers.GetRenderer()->OnResetDevice();
        }
    };
    seams.clearFontLayouts = [&servers] {
        if (servers.GetFontServer()) {
            servers.GetFontServer()->ClearTextLayouts();
        }
    };
    seams.changeParticleImage = [&servers](uint32_t id, int32_t v1, int32_t v2, intptr_t v3, int32_t v4) {
        if (servers.GetRenderer()) {
            servers.GetRenderer()->ChangeParticleImage(id, v1, v2, v3, v4);
        }
    };
    seams.shaderInstance = [&servers](const char* name) {
        return servers.GetRenderer() ? servers.GetRenderer()->GetShaderInstance(name) : Ptr<CoreGraphics::ShaderInstance>();
    };
    seams.handleMessage = [&servers](const Ptr<Messaging::Message>& message) { return servers.HandleMessage(message); };
    return true;
}

// Exists only so that its initialiser runs; the value itself is never read.
[[maybe_unused]] const bool kUIRendererSeamsFilled = FillUIRendererSeams();

} // namespace

// Built on the first call, so the static initialiser above can use it whatever the order of
// initialisation between source files.
UIRendererServers& UIRendererServers::Instance() {
    static UIRendererServers servers;
    return servers;
}

void UIRendererServers::CreateServers() {
    _fontServer = WonderText::FontServer::Create();
    _magicServer = Magic::MagicServer::Create();
}

void UIRendererServers::CreateRenderer() {
    _renderer = CoreUIRenderer::Create();
    _graphicsHandler = CoreUIGraphicsHandler::Create();
}

// Needs both create steps first: the pointers are used without a test.
void UIRendererServers::OpenServers() {
    _magicServer->Open();
    _fontServer->Open();
    _renderer->Open();
}

void UIRendererServers::CloseRenderer() {
    _renderer->Close();
    _magicServer->Close();
}

void UIRendererServers::CloseFontServer() {
    _fontServer->Close();
}

void UIRendererServers::ReleaseServers() {
    _magicServer = nullptr;
    _fontServer = nullptr;
    _renderer = nullptr;
    _graphicsHandler = nullptr;
}

void UIRendererServers::RenderFrame(double timeSec) {
    if (!_renderer) {
        return;
    }
    // Render moves time on, and Draw then shows the state it left, so the order matters.
    _renderer->Render(0, timeSec);
    _renderer->Draw();
    _renderer->PostDraw();
}

bool UIRendererServers::HandleMessage(const Ptr<Messaging::Message>& message) {
    // Without a handler the message counts as not handled.
    return _graphicsHandler && _graphicsHandler->HandleMessage(message);
}

} // namespace CoreUI
