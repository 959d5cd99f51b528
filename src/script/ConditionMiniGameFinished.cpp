/*
 * Remembers a mini-game's name from the statement and asks the mini-games manager about its
 * completion at each evaluation, so the answer follows the manager's present state.
 */
#include "script/ConditionMiniGameFinished.h"

#include "foundation/core/RttiMacros.h"
#include "minigames/MiniGamesManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ConditionMiniGameFinished, "CMIF", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::ConditionMiniGameFinished);

ConditionMiniGameFinished::ConditionMiniGameFinished() = default;

ConditionMiniGameFinished::~ConditionMiniGameFinished() = default;

void ConditionMiniGameFinished::ParseArgs(const Util::CommandLineArgs& args) {
    _miniGame = args.GetString("minigame");
}

bool ConditionMiniGameFinished::Evaluate() {
    // The manager is tested first, so without one the condition is simply false.
    return MiniGamesManager::HasInstance() && MiniGamesManager::Instance()->IsMiniGameCompleted(_miniGame);
}

} // namespace Conditions
