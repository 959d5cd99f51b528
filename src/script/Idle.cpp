/*
 * Takes the levels manager's idle flag at each evaluation; no timing is done here, and without a
 * manager the answer is false.
 */
#include "script/Idle.h"

#include "foundation/core/RttiMacros.h"
#include "managers/LevelsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::Idle, "IDLE", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::Idle);

Idle::Idle() = default;

Idle::~Idle() = default;

bool Idle::Evaluate() {
    return LevelsManager::HasInstance() && LevelsManager::Instance()->TakeIdleFlag();
}

} // namespace Conditions
