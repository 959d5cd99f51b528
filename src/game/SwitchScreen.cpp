/*
 * Registers the SwitchScreen message with its class code and message id, and defines its empty
 * constructor and destructor.
 */
#include "game/SwitchScreen.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::SwitchScreen, "ATSS", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::SwitchScreen);

SwitchScreen::SwitchScreen() = default;

SwitchScreen::~SwitchScreen() = default;

} // namespace BaseGameFeature
