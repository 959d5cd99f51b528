/*
 * Defines the runtime class and message id of the image-change message.
 */
#include "graphics/MagicChangeImage.h"

namespace Graphics {

CORVANE_IMPLEMENT_CLASS(Graphics::MagicChangeImage, "mgci", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Graphics::MagicChangeImage);

} // namespace Graphics
