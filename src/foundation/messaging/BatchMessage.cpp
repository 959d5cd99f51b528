/*
 * Gives the batch its own message id, by which the handler thread recognises and unpacks it.
 */
#include "foundation/messaging/BatchMessage.h"

namespace Messaging {

CORVANE_IMPLEMENT_CLASS(Messaging::BatchMessage, "MSGB", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Messaging::BatchMessage)

BatchMessage::BatchMessage() : _messages(256, 256) {}

BatchMessage::~BatchMessage() = default;

} // namespace Messaging
