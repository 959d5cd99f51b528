/*
 * Registers the follow message under "MOVF" and defines its message id; its defaults stand in the
 * header.
 */
#include "game/MoveFollow.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::MoveFollow, "MOVF", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::MoveFollow);

MoveFollow::MoveFollow() = default;

MoveFollow::~MoveFollow() = default;

} // namespace BaseGameFeature
