/*
 * Owns the display, render, resource, text and video objects and runs them from messages and a
 * per-frame work call. Open only creates the objects; the devices open when a SetupGraphics
 * message arrives, and until then DoWork does nothing. HandleMessage writes answers into the
 * message itself and offers unknown ids to the UI renderer. That renderer is reached only through
 * optional hooks, called at fixed points of opening, drawing and closing. Close undoes both
 * stages, devices first.
 */
#include "graphics/GraphicsHandler.h"

#include "foundation/core/Debug.h"
#include "graphics/AudioInit.h"
#include "graphics/GetCurrentDisplayMode.h"
#include "graphics/MagicChangeImage.h"
#include "graphics/SetFullScreen.h"
#include "graphics/SetSystemCursor.h"
#include "graphics/SetupGraphics.h"
#include "graphics/UIRendererSeams.h"
#include "graphics/display/DisplayDevice.h"
#include "platform/gfx/Backend.h"
#include "platform/gfx/WindowSystem.h"
#include "render/GrayScaleTexture.h"
#include "render/ManagedTexture.h"
#include "render/RenderDevice.h"
#include "render/ShaderServer.h"
#include "render/TextRenderer.h"
#include "render/ResourceManager.h"
#include "render/SharedResourceServer.h"
#include "render/SimpleResourceMapper.h"
#include "render/StreamTextureLoader.h"
#include "render/StreamVideoLoader.h"
#include "render/Texture.h"
#include "render/VideoTexture.h"
#include "video/VideoServer.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::GraphicsHandler, "GHDL", Messaging::Handler);

namespace Gfx = Platform::Gfx;

namespace {

// An empty std::function throws when called, so hooks that were not set are skipped here.
void GraphicsHandlerRun(const std::function<void()>& step) {
    if (step) {
        step();
    }
}

// The mapper of one texture class; every texture handle is a managed texture.
void GraphicsHandlerAttachTextureMapper(Resources::ResourceManager& manager, const Core::Rtti& textureClass,
                                        const Core::Rtti& loaderClass) {
    Ptr<Resources::SimpleResourceMapper> mapper = Resources::SimpleResourceMapper::Create();
    mapper->SetPlaceholderResourceId("tex:system/placeholder.dds");
    mapper->SetResourceClass(textureClass);
    mapper->SetResourceLoaderClass(loaderClass);
    mapper->SetManagedResourceClass(Resources::ManagedTexture::RTTI);
    manager.AttachMapper(mapper);
}

} // namespace

GraphicsHandler::GraphicsHandler() = default;

GraphicsHandler::~GraphicsHandler() {
    // Close dereferences the video server and the timer, which exist only after Open, so a handler
    // that is not open must not run it.
    if (IsOpen()) {
        Close();
    }
}

// First stage: creates the objects without touching a window. The video server is the exception
// among the servers, being opened here and not in OpenDevices. The UI hooks run at two points,
// createServers after the resource servers exist and createRenderer after the text renderer does.
void GraphicsHandler::Open() {
    InterfaceHandlerBase::Open();
    _frameSyncTimer = FrameSync::FrameSyncTimer::Create();
    _frameSyncTimer->StartTime();
    _renderDevice = CoreGraphics::RenderDevice::Create();
    _displayDevice = CoreGraphics::DisplayDevice::Create();
    _shaderServer = CoreGraphics::ShaderServer::Create();
    _resourceManager = Resources::ResourceManager::Create();
    _sharedResourceServer = Resources::SharedResourceServer::Create();
    GraphicsHandlerRun(UIRenderer().createServers);
    _videoServer = WonderVideo::VideoServer::Create();
    _videoServer->Open();
    _textRenderer = CoreGraphics::TextRenderer::Create();
    GraphicsHandlerRun(UIRenderer().createRenderer);
}

void GraphicsHandler::Close() {
    // Must come before the releases below, because CloseDevices still calls into the text
    // renderer, shader server, devices and resource manager.
    if (_devicesOpen) {
        CloseDevices();
    }
    _videoServer->Close();
    _videoServer = nullptr;
    GraphicsHandlerRun(UIRenderer().releaseServers);
    _resourceManager = nullptr;
    _sharedResourceServer = nullptr;
    _shaderServer = nullptr;
    _displayDevice = nullptr;
    _renderDevice = nullptr;
    _textRenderer = nullptr;
    _frameSyncTimer->StopTime();
    _frameSyncTimer = nullptr;
    InterfaceHandlerBase::Close();
}

// Second stage, run from OnSetupGraphics once the display device has its settings. The display
// device opens before the render device, and the mappers are attached only after the resource
// manager is open.
void GraphicsHandler::OpenDevices() {
    if (!_displayDevice->Open()) {
        Core::Error("GraphicsHandler: failed to open display device!");
    }
    if (!_renderDevice->Open()) {
        Core::Error("GraphicsHandler: failed to open render device!");
    }
    _shaderServer->Open();
    _resourceManager->Open();
    _textRenderer->Open();
    // Texture and GrayScaleTexture share the stream texture loader and differ in the resource
    // class; video textures have a loader of their own.
    GraphicsHandlerAttachTextureMapper(*_resourceManager, CoreGraphics::Texture::RTTI,
                                       CoreGraphics::StreamTextureLoader::RTTI);
    GraphicsHandlerAttachTextureMapper(*_resourceManager, CoreGraphics::VideoTexture::RTTI,
                                       CoreGraphics::StreamVideoLoader::RTTI);
    GraphicsHandlerAttachTextureMapper(*_resourceManager, CoreGraphics::GrayScaleTexture::RTTI,
                                       CoreGraphics::StreamTextureLoader::RTTI);
    GraphicsHandlerRun(UIRenderer().openServers);
    // Set last, so DoWork and a second SetupGraphics see the devices as open only when every step
    // above is done.
    _devicesOpen = true;
}

// Closes the users before what they use: the UI renderer and text renderer go before the font
// server, then the shaders, the render device and the display device.
void GraphicsHandler::CloseDevices() {
    _devicesOpen = false;
    GraphicsHandlerRun(UIRenderer().closeRenderer);
    _textRenderer->Close();
    GraphicsHandlerRun(UIRenderer().closeFontServer);
    _shaderServer->Close();
    _renderDevice->Close();
    _displayDevice->Close();
    // Last: closing removes the mappers, which discard every texture handle.
    _resourceManager->Close();
}

void GraphicsHandler::OnSetupGraphics(SetupGraphics& message) {
    if (_devicesOpen) {
        Core::Warning("GraphicsHandler: the graphics are set up already; SetupGraphics ignored!\n");
        // The results are filled in here too, because Display::Open copies them over its own
        // settings whether or not the request was carried out.
        message.SetResultDisplayMode(_displayDevice->GetDisplayMode());
        message.SetResultFullscreen(_displayDevice->IsFullscreen());
        message.SetResultAdapter(_displayDevice->GetAdapter());
        return;
    }
    CoreGraphics::DisplayDevice& display = *_displayDevice;
    display.SetAdapter(message.GetAdapter());
    display.SetDisplayMode(message.GetDisplayMode());
    display.SetAntiAliasQuality(message.GetAntiAliasQuality());
    display.SetFullscreenFlag(message.GetFullscreen());
    display.SetPortrait(message.GetPortrait());
    display.SetStretch(message.GetStretch());
    display.SetReserved(message.GetReserved());
    display.SetAlwaysOnTop(message.GetAlwaysOnTop());
    display.SetVerticalSync(message.GetVerticalSync());
    display.SetIconName(message.GetIconName());
    display.SetWindowTitle(message.GetWindowTitle());
    display.SetParentWindow(message.GetParentWindow());
    // The flag is needed because a default mode has position 0, 0, which cannot be told from a
    // request for that corner.
    if (message.IsWindowPlaced()) {
        display.PlaceWindow(message.GetDisplayMode().GetXPos(), message.GetDisplayMode().GetYPos());
    }
    OpenDevices();
    // Read back after opening, since the device may have opened with something other than the
    // request.
    message.SetResultDisplayMode(display.GetDisplayMode());
    message.SetResultFullscreen(display.IsFullscreen());
    message.SetResultAdapter(display.GetAdapter());
}

// Runs one frame: window messages first, then resources, then the clock, so that drawing gets the
// time polled in this frame.
void GraphicsHandler::DoWork() {
    if (!_devicesOpen) {
        return;
    }
    _displayDevice->ProcessWindowMessages();
    _resourceManager->Prepare();
    _frameSyncTimer->UpdateTimePolling();
    // When a frame cannot begin, drawing, EndFrame and Present are all skipped, but window
    // messages and resource preparation have already been served.
    if (!_renderDevice->BeginFrame()) {
        return;
    }
    if (UIRenderer().renderFrame) {
        UIRenderer().renderFrame(_frameSyncTimer->GetTime());
    }
    // Drawn after the UI and before EndFrame, so the debug texts come on top of the UI picture.
    _textRenderer->DrawTextElements();
    _renderDevice->EndFrame();
    _renderDevice->Present();
}

// Returns true when the message was handled. Each static_cast relies on the CheckId just before
// it, so an id and its cast type must be changed together.
bool GraphicsHandler::HandleMessage(const Ptr<Messaging::Message>& message) {
    Messaging::Message* m = message.Get();
    if (m->CheckId(SetupGraphics::MessageId)) {
        OnSetupGraphics(static_cast<SetupGraphics&>(*m));
        return true;
    }
    if (m->CheckId(SetSystemCursor::MessageId)) {
        auto& cursor = static_cast<SetSystemCursor&>(*m);
        Gfx::WindowSystem& windows = Gfx::Backend::Current().GetWindowSystem();
        if (cursor.GetVisible()) {
            // Any name other than exactly "IDC_HAND" gives the arrow.
            bool hand = cursor.GetCursorName() == "IDC_HAND";
            windows.SetCursor(windows.LoadCursor(hand ? Gfx::SystemCursor::Hand : Gfx::SystemCursor::Arrow));
        } else {
            windows.SetCursor(nullptr);
        }
        return true;
    }
    if (m->CheckId(SetFullScreen::MessageId)) {
        bool wanted = static_cast<SetFullScreen&>(*m).GetFullscreen();
        // Asking for the state already in force does nothing. After a real switch the font layouts
        // are cleared, and the hook runs only once the device has changed over.
        if (wanted != _displayDevice->IsFullscreen()) {
            _displayDevice->SetFullscreen(wanted);
            GraphicsHandlerRun(UIRenderer().clearFontLayouts);
        }
        return true;
    }
    if (m->CheckId(GetCurrentDisplayMode::MessageId)) {
        CoreGraphics::DisplayMode mode = _displayDevice->GetDisplayMode();
        // While the window still shows another size than the one asked for,
        // the picture (and the copy of it a loading screen crops) is fitted
        // into the size shown.
        const Base::DisplayDeviceBase::PictureFit asked = _displayDevice->GetAskedFit();
        const Base::DisplayDeviceBase::PictureFit shown = _displayDevice->GetShownFit();
        // If 1024 by 768 was asked for but 800 by 600 is shown, the answer carries 800 by 600 and
        // the shown borders. Position, aspect ratio and pixel format stay those of the device's
        // mode, and only the local copy is altered.
        if (shown.width != asked.width || shown.height != asked.height) {
            mode.SetWidth(static_cast<int32_t>(shown.width));
            mode.SetHeight(static_cast<int32_t>(shown.height));
            mode.SetBorderX(shown.borderX);
            mode.SetBorderY(shown.borderY);
        }
        static_cast<GetCurrentDisplayMode&>(*m).SetDisplayMode(mode);
        return true;
    }
    if (m->CheckId(AudioInit::MessageId)) {
        // The only message from another thread: it reads the window handle and nothing else.
        static_cast<AudioInit&>(*m).SetWindowHandle(_displayDevice->GetWindowHandle());
        return true;
    }
    if (m->CheckId(MagicChangeImage::MessageId)) {
        auto& change = static_cast<MagicChangeImage&>(*m);
        // Without the hook the message still counts as handled and nothing is changed.
        if (UIRenderer().changeParticleImage) {
            UIRenderer().changeParticleImage(change.GetElementId(), change.GetValue1(), change.GetValue2(), change.GetValue3(),
                                             change.GetFoundCode());
        }
        return true;
    }
    // Without a UI hook the result is false, which tells the caller that nobody took the message.
    return UIRenderer().handleMessage && UIRenderer().handleMessage(message);
}

} // namespace Graphics
