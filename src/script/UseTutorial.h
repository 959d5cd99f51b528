#pragma once

#include "script/Condition.h"

namespace Conditions {

// The tutorial is on (the global "Tutorial"); false without it.
class UseTutorial : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::UseTutorial);
    CORVANE_DECLARE_MSGID;

public:
    UseTutorial();

    bool Evaluate() override;

protected:
    ~UseTutorial() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::UseTutorial);
