/*
 * Supplies the class and message id definitions for the display mode query.
 */
#include "graphics/GetCurrentDisplayMode.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::GetCurrentDisplayMode, "gdm1", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::GetCurrentDisplayMode);

} // namespace Graphics
