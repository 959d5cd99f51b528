/*
 * Defines the runtime class and message id of this message.
 */
#include "ui/TextureGarbageEnable.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::TextureGarbageEnable, "etgs", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::TextureGarbageEnable);

} // namespace CoreUI
