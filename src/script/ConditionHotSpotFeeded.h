#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// Its hot spot has had all its items: the active entity's "HotSpotFeeded".
// False for an entity that is not active or has no such attribute.
class ConditionHotSpotFeeded : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::ConditionHotSpotFeeded);
    CORVANE_DECLARE_MSGID;

public:
    ConditionHotSpotFeeded();

    bool Evaluate() override;

protected:
    ~ConditionHotSpotFeeded() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ConditionHotSpotFeeded);
