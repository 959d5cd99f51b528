/*
 * Gives this Message subclass the code "flie" and a message id.
 */
#include "ui/FlushUIElement.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::FlushUIElement, "flie", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::FlushUIElement);

} // namespace CoreUI
