#pragma once

#include "script/Condition.h"

namespace Conditions {

// Ten seconds of game time passed without a left-button release. The levels manager raises the flag; this takes it.
class DontClick : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::DontClick);
    CORVANE_DECLARE_MSGID;

public:
    DontClick();

    bool Evaluate() override;

protected:
    ~DontClick() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::DontClick);
