/*
 * Defines the runtime class and message id of this message.
 */
#include "ui/SetPause.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::SetPause, "stpa", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::SetPause);

} // namespace CoreUI
