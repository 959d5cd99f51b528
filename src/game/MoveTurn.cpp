/*
 * Registers the turn message under "MOVT" and defines its message id; its defaults stand in the
 * header.
 */
#include "game/MoveTurn.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::MoveTurn, "MOVT", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::MoveTurn);

MoveTurn::MoveTurn() = default;

MoveTurn::~MoveTurn() = default;

} // namespace BaseGameFeature
