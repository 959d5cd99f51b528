/*
 * Defines the runtime class and message id of the message ending a link.
 */
#include "graphics/UnLinkElementFromCursor.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::UnLinkElementFromCursor, "ulet", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::UnLinkElementFromCursor);

} // namespace Graphics
