/*
 * Compares the global game mode attribute with the text "EasyMode" afresh at every evaluation and
 * keeps no state of its own.
 */
#include "script/EasyMode.h"

#include "foundation/core/RttiMacros.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::EasyMode, "EAMO", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::EasyMode);

EasyMode::EasyMode() = default;

EasyMode::~EasyMode() = default;

bool EasyMode::Evaluate() {
    // Both checks come first so that GetAttr is reached only when the attribute is there.
    if (!GlobalAttrsManager::HasInstance() || !GlobalAttrsManager::Instance()->attributes.HasAttr(Attr::GameMode)) {
        return false;
    }
    return GlobalAttrsManager::Instance()->attributes.GetAttr(Attr::GameMode).GetString() == "EasyMode";
}

} // namespace Conditions
