/*
 * Reuses the And's operands and its EvaluateUntil walk, changing the stopping answer and the
 * result for an empty list.
 */
#include "script/Or.h"

#include "foundation/core/RttiMacros.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::Or, "COOR", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::Or);

Or::Or() = default;

Or::~Or() = default;

bool Or::Evaluate() {
    return EvaluateUntil(true);
}

bool Or::Prepare(const Ptr<Core::RefCounted>& argument) {
    // Called before the emptiness test, so the And's Prepare runs for an empty Or too.
    const bool all = And::Prepare(argument);
    return !_conditions.IsEmpty() && all;
}

} // namespace Conditions
