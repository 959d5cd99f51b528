/*
 * Connects the message class to the code "lugt" and a message id.
 */
#include "ui/LoadUIGrayTexture.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::LoadUIGrayTexture, "lugt", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::LoadUIGrayTexture);

} // namespace CoreUI
