/*
 * Reads the entity's attribute afresh at each evaluation, so no event has to be caught or
 * remembered.
 */
#include "script/ConditionHotSpotFeeded.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ConditionHotSpotFeeded, "CHFD", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::ConditionHotSpotFeeded);

ConditionHotSpotFeeded::ConditionHotSpotFeeded() = default;

ConditionHotSpotFeeded::~ConditionHotSpotFeeded() = default;

bool ConditionHotSpotFeeded::Evaluate() {
    // Each test guards the next: a null entity stops the chain first, and a missing attribute
    // stops it before GetBool.
    return _entity.IsValid() && _entity->IsActive() && _entity->HasAttr(Attr::HotSpotFeeded) &&
           _entity->GetBool(Attr::HotSpotFeeded);
}

} // namespace Conditions
