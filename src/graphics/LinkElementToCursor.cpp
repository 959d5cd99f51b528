/*
 * Supplies the class and message-id definitions that the header's macros declare.
 */
#include "graphics/LinkElementToCursor.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::LinkElementToCursor, "letc", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::LinkElementToCursor);

} // namespace Graphics
