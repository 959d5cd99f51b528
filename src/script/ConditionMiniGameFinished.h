#pragma once

#include "script/Condition.h"

namespace Conditions {

// The mini-game "minigame" is completed; false for a name no mini-game has.
class ConditionMiniGameFinished : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::ConditionMiniGameFinished);
    CORVANE_DECLARE_MSGID;

public:
    ConditionMiniGameFinished();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Evaluate() override;

protected:
    ~ConditionMiniGameFinished() override;

private:
    Util::String _miniGame;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ConditionMiniGameFinished);
