/*
 * Defines the runtime class and message id of the full-screen switch.
 */
#include "graphics/SetFullScreen.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::SetFullScreen, "SFSC", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::SetFullScreen);

} // namespace Graphics
