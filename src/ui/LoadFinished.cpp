/*
 * Sets up the message class with code "lofi" and a message id.
 */
#include "ui/LoadFinished.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::LoadFinished, "lofi", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::LoadFinished);

} // namespace CoreUI
