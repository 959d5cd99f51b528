/*
 * Compares the global game mode attribute with the text "HardMode" at every evaluation, keeping no
 * state.
 */
#include "script/ExpertMode.h"

#include "foundation/core/RttiMacros.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ExpertMode, "EXMO", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::ExpertMode);

ExpertMode::ExpertMode() = default;

ExpertMode::~ExpertMode() = default;

bool ExpertMode::Evaluate() {
    if (!GlobalAttrsManager::HasInstance() || !GlobalAttrsManager::Instance()->attributes.HasAttr(Attr::GameMode)) {
        // EasyMode answers false in this same case, so without a mode exactly one of the two
        // conditions holds.
        return true;
    }
    return GlobalAttrsManager::Instance()->attributes.GetAttr(Attr::GameMode).GetString() == "HardMode";
}

} // namespace Conditions
