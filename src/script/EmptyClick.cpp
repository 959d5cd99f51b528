/*
 * Polls the levels manager for a flag and reports what it hands back. The condition keeps no
 * state, and without a manager it answers false.
 */
#include "script/EmptyClick.h"

#include "foundation/core/RttiMacros.h"
#include "managers/LevelsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::EmptyClick, "EMPT", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::EmptyClick);

EmptyClick::EmptyClick() = default;

EmptyClick::~EmptyClick() = default;

bool EmptyClick::Evaluate() {
    return LevelsManager::HasInstance() && LevelsManager::Instance()->TakeEmptyClickFlag();
}

} // namespace Conditions
