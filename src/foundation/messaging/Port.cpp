#include "foundation/messaging/Port.h"

#include "foundation/core/Debug.h"
#include "foundation/messaging/Message.h"

namespace Messaging {

CORVANE_IMPLEMENT_CLASS(Messaging::Port, "PORT", Core::RefCounted);

Port::Port() : _handlers(0, 8), _acceptedMessages(0, 8) {}

Port::~Port() = default;

void Port::SetupAcceptedMessages() {}

void Port::RegisterMessage(const Id& id) {
    if (!AcceptsMessage(id)) {
        _acceptedMessages.Append(&id);
    }
}

bool Port::AcceptsMessage(const Id& id) const {
    return _acceptedMessages.FindIndex(&id) != -1;
}

void Port::AttachHandler(const Ptr<Handler>& handler) {
    _handlers.Append(handler);
    handler->Open();
}

void Port::RemoveHandler(const Ptr<Handler>& handler) {
    const int index = _handlers.FindIndex(handler);
    CORVANE_ASSERT_MSG(index != -1, "Port::RemoveHandler(): handler is not attached");
    // Keep it alive through Close even if the list held the last reference.
    Ptr<Handler> keep = handler;
    keep->Close();
    _handlers.EraseIndex(index);
}

void Port::RemoveAllHandlers() {
    for (int i = 0; i < _handlers.Size(); i++) {
        if (_handlers[i]->IsOpen()) {
            _handlers[i]->Close();
        }
    }
    _handlers.Clear();
}

void Port::Send(const Ptr<Message>& message) {
    // The size is read at every step: a handler may attach or remove handlers.
    for (int i = 0; i < _handlers.Size(); i++) {
        Ptr<Handler> handler = _handlers[i];
        if (handler->HandleMessage(message)) {
            message->SetHandled();
        }
    }
}

void Port::HandleMessage(const Ptr<Message>&) {}

} // namespace Messaging
