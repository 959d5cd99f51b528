/*
 * Hands the name of the next level or screen to the game feature unit.
 */
#include "script/SwitchScreen.h"

#include "foundation/core/RttiMacros.h"
#include "game/BaseGameFeatureUnit.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SwitchScreen, "ASSN", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::SwitchScreen);

SwitchScreen::SwitchScreen() = default;

SwitchScreen::~SwitchScreen() = default;

void SwitchScreen::ParseArgs(const Util::CommandLineArgs& args) {
    // The base class reads its own arguments first; "target" is added to them.
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("target")) {
        _target = args.GetString("target");
    }
}

bool SwitchScreen::Update() {
    if (BaseGameFeatureUnit::HasInstance()) {
        // This only records the request, so the rest of the frame still runs on the current level.
        BaseGameFeatureUnit::Instance()->SetNextLevel(_target);
    }
    return false;
}

} // namespace Actions
