#pragma once

#include "script/Condition.h"

namespace Conditions {

// The last press over the scene hit nothing for more than seven seconds. The levels manager raises the flag; this takes it.
class EmptyClick : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::EmptyClick);
    CORVANE_DECLARE_MSGID;

public:
    EmptyClick();

    bool Evaluate() override;

protected:
    ~EmptyClick() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::EmptyClick);
