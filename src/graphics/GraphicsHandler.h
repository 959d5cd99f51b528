#pragma once

#include "foundation/interface/InterfaceHandlerBase.h"
#include "foundation/timing/FrameSyncTimer.h"

namespace CoreGraphics {
class DisplayDevice;
class RenderDevice;
class ShaderServer;
class TextRenderer;
} // namespace CoreGraphics

namespace Resources {
class ResourceManager;
class SharedResourceServer;
} // namespace Resources

namespace WonderVideo {
class VideoServer;
}

namespace Graphics {

class SetupGraphics;

// Creates the servers of the graphics side, opens the devices on
// SetupGraphics, renders one frame per DoWork and executes the graphics
// messages; what it does not know goes on to the CoreUI graphics handler.
class GraphicsHandler : public Interface::InterfaceHandlerBase {
    CORVANE_DECLARE_CLASS(Graphics::GraphicsHandler);

public:
    GraphicsHandler();

    void Open() override;
    void Close() override;
    bool HandleMessage(const Ptr<Messaging::Message>& message) override;
    // One frame; nothing before the devices are open.
    void DoWork() override;

    bool AreDevicesOpen() const { return _devicesOpen; }
    const Ptr<CoreGraphics::DisplayDevice>& GetDisplayDevice() const { return _displayDevice; }
    const Ptr<CoreGraphics::RenderDevice>& GetRenderDevice() const { return _renderDevice; }
    const Ptr<CoreGraphics::ShaderServer>& GetShaderServer() const { return _shaderServer; }
    const Ptr<CoreGraphics::TextRenderer>& GetTextRenderer() const { return _textRenderer; }
    const Ptr<FrameSync::FrameSyncTimer>& GetFrameSyncTimer() const { return _frameSyncTimer; }
    const Ptr<Resources::ResourceManager>& GetResourceManager() const { return _resourceManager; }
    const Ptr<WonderVideo::VideoServer>& GetVideoServer() const { return _videoServer; }

protected:
    ~GraphicsHandler() override;

private:
    void OnSetupGraphics(SetupGraphics& message);
    void OpenDevices();
    void CloseDevices();

    bool _devicesOpen = false;
    Ptr<FrameSync::FrameSyncTimer> _frameSyncTimer;
    Ptr<CoreGraphics::RenderDevice> _renderDevice;
    Ptr<CoreGraphics::DisplayDevice> _displayDevice;
    Ptr<CoreGraphics::ShaderServer> _shaderServer;
    Ptr<CoreGraphics::TextRenderer> _textRenderer;
    Ptr<Resources::ResourceManager> _resourceManager;
    Ptr<Resources::SharedResourceServer> _sharedResourceServer;
    Ptr<WonderVideo::VideoServer> _videoServer;
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::GraphicsHandler);
