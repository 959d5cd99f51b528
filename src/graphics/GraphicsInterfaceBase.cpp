/*
 * Owns the handler between Open and Close and passes frames and messages to it; a null handler
 * means closed.
 */
#include "graphics/GraphicsInterfaceBase.h"

#include "foundation/messaging/Message.h"
#include "graphics/GraphicsHandler.h"

namespace Graphics {

GraphicsInterfaceBase::GraphicsInterfaceBase() = default;

GraphicsInterfaceBase::~GraphicsInterfaceBase() {
    if (_handler) {
        // In a destructor this call resolves to this class's Close, not to a derived override.
        Close();
    }
}

void GraphicsInterfaceBase::Open() {
    _handler = GraphicsHandler::Create();
    _handler->Open();
}

void GraphicsInterfaceBase::Close() {
    if (_handler) {
        _handler->Close();
        _handler = nullptr;
    }
}

void GraphicsInterfaceBase::DoWork() {
    if (_handler) {
        _handler->DoWork();
    }
}

bool GraphicsInterfaceBase::Send(const Ptr<Messaging::Message>& message) {
    return _handler && _handler->HandleMessage(message);
}

void GraphicsInterfaceBase::SendWait(const Ptr<Messaging::Message>& message) {
    if (_handler) {
        _handler->HandleMessage(message);
    }
    // Set even while closed, so the mark does not prove that a handler ran.
    message->SetHandled(true);
}

} // namespace Graphics
