/*
 * Remembers a mini-game's name from the statement and asks the manager at each evaluation whether
 * it is running, so the answer can turn false again later.
 */
#include "script/ConditionMiniGameStarted.h"

#include "foundation/core/RttiMacros.h"
#include "minigames/MiniGamesManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ConditionMiniGameStarted, "CMIS", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::ConditionMiniGameStarted);

ConditionMiniGameStarted::ConditionMiniGameStarted() = default;

ConditionMiniGameStarted::~ConditionMiniGameStarted() = default;

void ConditionMiniGameStarted::ParseArgs(const Util::CommandLineArgs& args) {
    _miniGame = args.GetString("minigame");
}

bool ConditionMiniGameStarted::Evaluate() {
    // Without a manager the second half is not reached and the answer is false.
    return MiniGamesManager::HasInstance() && MiniGamesManager::Instance()->IsMiniGameRunning(_miniGame);
}

} // namespace Conditions
