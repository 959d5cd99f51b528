/*
 * Gives the texture unload message its class record and message id.
 */
#include "ui/UnLoadUITexture.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::UnLoadUITexture, "unui", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::UnLoadUITexture);

} // namespace CoreUI
