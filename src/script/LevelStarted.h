#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// The level "levelname" was entered (every entry), as the levels manager
// announces on its load.
class LevelStarted : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::LevelStarted);
    CORVANE_DECLARE_MSGID;

public:
    LevelStarted();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~LevelStarted() override;

    void AttachForwarder() override;

private:
    Util::String _levelName;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::LevelStarted);
