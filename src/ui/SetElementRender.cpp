/*
 * Defines the runtime class and message id of this message.
 */
#include "ui/SetElementRender.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::SetElementRender, "selr", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::SetElementRender);

} // namespace CoreUI
