/*
 * Enters the message class under "guil" with its own message id.
 */
#include "ui/GuiLoaded.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::GuiLoaded, "guil", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::GuiLoaded);

} // namespace CoreUI
