/*
 * Registers the rotate message under "MMRO" and defines its message id; its default stands in the
 * header.
 */
#include "game/MoveRotate.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::MoveRotate, "MMRO", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::MoveRotate);

MoveRotate::MoveRotate() = default;

MoveRotate::~MoveRotate() = default;

} // namespace BaseGameFeature
