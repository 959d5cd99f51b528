/*
 * Registers the goto message under "MOVG" and defines its message id; its defaults stand in the
 * header.
 */
#include "game/MoveGoto.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::MoveGoto, "MOVG", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::MoveGoto);

MoveGoto::MoveGoto() = default;

MoveGoto::~MoveGoto() = default;

} // namespace BaseGameFeature
