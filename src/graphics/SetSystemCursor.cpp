/*
 * Defines the runtime class and message id of the system-cursor message.
 */
#include "graphics/SetSystemCursor.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::SetSystemCursor, "SSCU", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::SetSystemCursor);

} // namespace Graphics
