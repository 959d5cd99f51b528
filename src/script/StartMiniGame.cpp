/*
 * Asks the mini-games manager to start a game by the name taken from the script.
 */
#include "script/StartMiniGame.h"

#include "foundation/core/RttiMacros.h"
#include "minigames/MiniGamesManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StartMiniGame, "ASMI", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::StartMiniGame);

StartMiniGame::StartMiniGame() = default;

StartMiniGame::~StartMiniGame() = default;

// The base class's parser is not called, so "gamename" is the one argument read.
void StartMiniGame::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("gamename")) {
        _gameName = args.GetString("gamename");
    }
}

bool StartMiniGame::Update() {
    if (MiniGamesManagerBase::HasInstance()) {
        MiniGamesManagerBase::Instance()->StartMiniGame(_gameName);
    }
    return false;
}

void StartMiniGame::Finish() {
    // The result can be dropped because Update does everything in one call.
    Update();
}

} // namespace Actions
