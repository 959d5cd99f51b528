/*
 * Ties the message class to its code "fuie" and message id.
 */
#include "ui/FlushAllUIElements.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::FlushAllUIElements, "fuie", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::FlushAllUIElements);

} // namespace CoreUI
