/*
 * Script condition that reads the global Tutorial attribute afresh at each evaluation, so a change
 * counts from the next one.
 */
#include "script/UseTutorial.h"

#include "foundation/core/RttiMacros.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::UseTutorial, "USET", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::UseTutorial);

UseTutorial::UseTutorial() = default;

UseTutorial::~UseTutorial() = default;

bool UseTutorial::Evaluate() {
    // GetAttr below is reached only when the manager and the attribute both exist.
    if (!GlobalAttrsManager::HasInstance() || !GlobalAttrsManager::Instance()->attributes.HasAttr(Attr::Tutorial)) {
        return false;
    }
    return GlobalAttrsManager::Instance()->attributes.GetAttr(Attr::Tutorial).GetBool();
}

} // namespace Conditions
