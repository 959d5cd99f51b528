/*
 * Supplies the defaults for subclasses: a message is declined, so the next handler is offered it,
 * and DoWork does nothing.
 */
#include "foundation/messaging/Handler.h"

#include "foundation/messaging/Message.h"

namespace Messaging {

CORVANE_IMPLEMENT_CLASS(Messaging::Handler, "MHDL", Core::RefCounted);

Handler::~Handler() = default;

bool Handler::HandleMessage(const Ptr<Message>&) {
    return false;
}

void Handler::DoWork() {}

} // namespace Messaging
