/*
 * Supplies the class registration and message id of the shared IO message base.
 */
#include "io/IOMessage.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::IOMessage, "iomg", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(IO::IOMessage);

IOMessage::~IOMessage() = default;

} // namespace IO
