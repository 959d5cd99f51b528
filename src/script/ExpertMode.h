#pragma once

#include "script/Condition.h"

namespace Conditions {

// The game mode is "HardMode"; without a game mode the game counts as expert.
class ExpertMode : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::ExpertMode);
    CORVANE_DECLARE_MSGID;

public:
    ExpertMode();

    bool Evaluate() override;

protected:
    ~ExpertMode() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ExpertMode);
