#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// Its entity is seen: the active entity's "W2DVisible". A state, asked at
// every evaluation, so a script can wait for a picture that code shows (a
// puzzle's whole picture) wherever the pointer rests. False for an entity
// that is not active or has no such attribute.
class ConditionEntityVisible : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::ConditionEntityVisible);
    CORVANE_DECLARE_MSGID;

public:
    ConditionEntityVisible();

    bool Evaluate() override;

protected:
    ~ConditionEntityVisible() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ConditionEntityVisible);
