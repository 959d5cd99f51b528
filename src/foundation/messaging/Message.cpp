/*
 * Gives the root message class its own id object, and an Encode and Decode that leave the stream
 * untouched.
 */
#include "foundation/messaging/Message.h"

namespace Messaging {

CORVANE_IMPLEMENT_CLASS(Messaging::Message, "MSG_", Core::RefCounted);

constinit const Id Message::MessageId;

Message::~Message() = default;

const Id* Message::GetId() const {
    return &MessageId;
}

void Message::Encode(const Ptr<IO::Stream>&) {}

void Message::Decode(const Ptr<IO::Stream>&) {}

} // namespace Messaging
