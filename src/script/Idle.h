#pragma once

#include "script/Condition.h"

namespace Conditions {

// The player left the mouse still for five seconds of game time. The levels manager raises the flag; this takes it.
class Idle : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::Idle);
    CORVANE_DECLARE_MSGID;

public:
    Idle();

    bool Evaluate() override;

protected:
    ~Idle() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::Idle);
