/*
 * Publishes the newest interface through an atomic pointer, which the constructor stores and the
 * destructor withdraws.
 */
#include "graphics/GraphicsInterface.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::GraphicsInterface, "GRIF", Core::RefCounted);

std::atomic<GraphicsInterface*>& GraphicsInterface::InstancePointer() {
    static std::atomic<GraphicsInterface*> instance{nullptr};
    return instance;
}

GraphicsInterface::GraphicsInterface() {
    InstancePointer().store(this, std::memory_order_release);
}

GraphicsInterface::~GraphicsInterface() {
    // Closing comes before the pointer is cleared, so Instance() still answers during the
    // shutdown.
    if (_handler) {
        Close();
    }
    GraphicsInterface* self = this;
    InstancePointer().compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

} // namespace Graphics
