/*
 * Defines the run-time class data and message id of EffectFinished.
 */
#include "ui/EffectFinished.h"

namespace CoreUI {

CORVANE_IMPLEMENT_CLASS(CoreUI::EffectFinished, "EFID", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(CoreUI::EffectFinished);

} // namespace CoreUI
