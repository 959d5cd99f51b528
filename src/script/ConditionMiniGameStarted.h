#pragma once

#include "script/Condition.h"

namespace Conditions {

// The mini-game "minigame" runs; false for a name no mini-game has.
class ConditionMiniGameStarted : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::ConditionMiniGameStarted);
    CORVANE_DECLARE_MSGID;

public:
    ConditionMiniGameStarted();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Evaluate() override;

protected:
    ~ConditionMiniGameStarted() override;

private:
    Util::String _miniGame;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ConditionMiniGameStarted);
