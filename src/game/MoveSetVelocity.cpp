/*
 * Registers the velocity message under "MMSV" and defines the id it is known by; its default
 * stands in the header.
 */
#include "game/MoveSetVelocity.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::MoveSetVelocity, "MMSV", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::MoveSetVelocity);

MoveSetVelocity::MoveSetVelocity() = default;

MoveSetVelocity::~MoveSetVelocity() = default;

} // namespace BaseGameFeature
