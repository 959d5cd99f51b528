/*
 * Answers from the entity's present state at each call, using neither the latch nor a message.
 */
#include "script/ConditionEntityVisible.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ConditionEntityVisible, "CEVS", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::ConditionEntityVisible);

ConditionEntityVisible::ConditionEntityVisible() = default;

ConditionEntityVisible::~ConditionEntityVisible() = default;

bool ConditionEntityVisible::Evaluate() {
    // The order matters: the pointer is tested before it is used, and GetBool is reached when the
    // attribute exists.
    return _entity.IsValid() && _entity->IsActive() && _entity->HasAttr(Attr::W2DVisible) &&
           _entity->GetBool(Attr::W2DVisible);
}

} // namespace Conditions
