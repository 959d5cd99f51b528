/*
 * Passes the name stored by ParseArgs to the mini-games manager when the action is updated.
 */
#include "script/FinishMiniGame.h"

#include "foundation/core/RttiMacros.h"
#include "minigames/MiniGamesManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::FinishMiniGame, "AFMI", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::FinishMiniGame);

FinishMiniGame::FinishMiniGame() = default;

FinishMiniGame::~FinishMiniGame() = default;

void FinishMiniGame::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("gamename")) {
        _gameName = args.GetString("gamename");
    }
}

bool FinishMiniGame::Update() {
    // Without a manager the request is dropped; Update returns false either way, so it is not
    // tried again from here.
    if (MiniGamesManagerBase::HasInstance()) {
        MiniGamesManagerBase::Instance()->FinishMiniGame(_gameName);
    }
    return false;
}

} // namespace Actions
