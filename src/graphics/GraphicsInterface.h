#pragma once

#include "foundation/core/RttiMacros.h"
#include "graphics/GraphicsInterfaceBase.h"

#include <atomic>

namespace Graphics {

// The one graphics interface of the process, reached from any thread through
// Instance(): the audio thread asks it for the window while it opens.
class GraphicsInterface : public GraphicsInterfaceBase {
    CORVANE_DECLARE_CLASS(Graphics::GraphicsInterface);

public:
    GraphicsInterface();

    static GraphicsInterface* Instance() { return InstancePointer().load(std::memory_order_acquire); }
    static bool HasInstance() { return Instance() != nullptr; }

protected:
    ~GraphicsInterface() override;

private:
    static std::atomic<GraphicsInterface*>& InstancePointer();
};

} // namespace Graphics

CORVANE_REGISTER_CLASS(Graphics::GraphicsInterface);
