/*
 * Supplies the class and message id definitions that AudioInit declares.
 */
#include "graphics/AudioInit.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::AudioInit, "AINI", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::AudioInit);

} // namespace Graphics
