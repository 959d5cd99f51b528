/*
 * Registers the stop message under "MOVS" and defines its message id; the message carries no
 * fields of its own.
 */
#include "game/MoveStop.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::MoveStop, "MOVS", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::MoveStop);

MoveStop::MoveStop() = default;

MoveStop::~MoveStop() = default;

} // namespace BaseGameFeature
