/*
 * Registers the direction message under "MOVD" and defines its message id; the default values
 * stand in the header.
 */
#include "game/MoveDirection.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::MoveDirection, "MOVD", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::MoveDirection);

MoveDirection::MoveDirection() = default;

MoveDirection::~MoveDirection() = default;

} // namespace BaseGameFeature
