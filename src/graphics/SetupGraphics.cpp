/*
 * Defines the runtime class and message id of the setup message.
 */
#include "graphics/SetupGraphics.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::SetupGraphics, "supg", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::SetupGraphics);

} // namespace Graphics
