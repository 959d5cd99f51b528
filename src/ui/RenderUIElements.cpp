/*
 * Links the message class with the code "ruie" and a message id.
 */
#include "ui/RenderUIElements.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::RenderUIElements, "ruie", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::RenderUIElements);

} // namespace CoreUI
