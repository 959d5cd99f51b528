/*
 * Binds the message class to the code "ITTA" and a message id.
 */
#include "ui/ItemTaken.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::ItemTaken, "ITTA", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::ItemTaken);

} // namespace CoreUI
