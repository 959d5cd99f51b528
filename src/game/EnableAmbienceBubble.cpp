/*
 * Supplies the class record, under the code "EABU", and the message id of a message that carries a
 * single integer.
 */
#include "game/EnableAmbienceBubble.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::EnableAmbienceBubble, "EABU", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::EnableAmbienceBubble);

EnableAmbienceBubble::EnableAmbienceBubble() = default;

EnableAmbienceBubble::~EnableAmbienceBubble() = default;

} // namespace BaseGameFeature
