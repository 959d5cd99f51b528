/*
 * Answers with what the levels manager's TakeNoClickFlag returns, and with false when there is no
 * levels manager.
 */
#include "script/DontClick.h"

#include "foundation/core/RttiMacros.h"
#include "managers/LevelsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::DontClick, "DONC", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::DontClick);

DontClick::DontClick() = default;

DontClick::~DontClick() = default;

bool DontClick::Evaluate() {
    return LevelsManager::HasInstance() && LevelsManager::Instance()->TakeNoClickFlag();
}

} // namespace Conditions
