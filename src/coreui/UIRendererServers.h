#pragma once

#include "coreui/CoreUIGraphicsHandler.h"
#include "coreui/CoreUIRenderer.h"
#include "coreui/FontServer.h"
#include "coreui/MagicServer.h"

namespace CoreUI {

// The UI renderer and the servers beside it, as the graphics handler makes
// and drives them. The graphics side sits below this library, so it reaches
// them through its UI renderer seams, which this fills when it is linked in.
class UIRendererServers {
public:
    static UIRendererServers& Instance();

    void CreateServers();
    void CreateRenderer();
    void OpenServers();
    void CloseRenderer();
    void CloseFontServer();
    void ReleaseServers();
    void RenderFrame(double timeSec);
    bool HandleMessage(const Ptr<Messaging::Message>& message);

    const Ptr<CoreUIRenderer>& GetRenderer() const { return _renderer; }
    const Ptr<WonderText::FontServer>& GetFontServer() const { return _fontServer; }
    const Ptr<Magic::MagicServer>& GetMagicServer() const { return _magicServer; }

private:
    Ptr<WonderText::FontServer> _fontServer;
    Ptr<Magic::MagicServer> _magicServer;
    Ptr<CoreUIRenderer> _renderer;
    Ptr<CoreUIGraphicsHandler> _graphicsHandler;
};

} // namespace CoreUI
