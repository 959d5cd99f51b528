/*
 * Supplies the message class with the code "suit" and a message id.
 */
#include "ui/LoadUITexture.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::LoadUITexture, "suit", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::LoadUITexture);

} // namespace CoreUI
