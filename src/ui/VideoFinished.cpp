/*
 * Supplies the class record and message id of the video end notice.
 */
#include "ui/VideoFinished.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::VideoFinished, "1ide", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::VideoFinished);

} // namespace CoreUI
