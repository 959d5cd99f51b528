#pragma once

#include "foundation/core/Ptr.h"

#include <cstdint>
#include <functional>

namespace CoreGraphics {
class ShaderInstance;
}
namespace Messaging {
class Message;
}

namespace Graphics {

// The UI renderer, the font server and the particle server sit above the
// graphics side (src/coreui), yet the graphics handler creates, opens, closes
// and drives them, and the render device tells the renderer about a lost
// device. Their library fills these when it is linked in; an empty entry
// means the UI side is absent and the step is skipped.
struct UIRendererSeams {
    std::function<void()> createServers;   // the font server, then the particle server
    std::function<void()> createRenderer;  // the UI renderer, then the CoreUI graphics handler
    std::function<void()> openServers;     // the particle server, the font server, the UI renderer
    std::function<void()> closeRenderer;   // the UI renderer, then the particle server
    std::function<void()> closeFontServer;
    std::function<void()> releaseServers;  // drops every object the entries above made
    // The UI renderer's update with 0 and the frame time, its draw and its post-draw step.
    std::function<void(double timeSec)> renderFrame;
    std::function<void()> onLostDevice;
    std::function<void()> onResetDevice;
    std::function<void()> clearFontLayouts;
    // The element id and the four values of a particle image change; the third
    // carries a pixel pointer and is pointer-sized.
    std::function<void(uint32_t elementId, int32_t value1, int32_t value2, intptr_t value3, int32_t value4)> changeParticleImage;
    // The UI renderer's shader instance of a name ("shd:gui", "shd:fullscreen"),
    // which videos draw with; null when it has none.
    std::function<Ptr<CoreGraphics::ShaderInstance>(const char* name)> shaderInstance;
    // The CoreUI graphics handler; false when nobody knows the message.
    std::function<bool(const Ptr<Messaging::Message>& message)> handleMessage;
};

UIRendererSeams& UIRenderer();

} // namespace Graphics
