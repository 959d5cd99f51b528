/*
 * Defines the runtime class and message id of the cursor-element message.
 */
#include "graphics/SetCursorElement.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::SetCursorElement, "SCEL", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::SetCursorElement);

} // namespace Graphics
