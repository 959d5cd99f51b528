/*
 * Defines the class record and message id of the element update message.
 */
#include "ui/UpdateUIElement.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::UpdateUIElement, "upie", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::UpdateUIElement);

} // namespace CoreUI
