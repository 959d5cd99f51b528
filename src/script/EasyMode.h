#pragma once

#include "script/Condition.h"

namespace Conditions {

// The game mode is "EasyMode"; false without a game mode.
class EasyMode : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::EasyMode);
    CORVANE_DECLARE_MSGID;

public:
    EasyMode();

    bool Evaluate() override;

protected:
    ~EasyMode() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::EasyMode);
