/*
 * Declares a latching condition that takes its events from a manager's dispatcher and not from an
 * entity, which is why it overrides AttachForwarder besides SetupForwarder.
 */
#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// The level "levelname" was entered for the first time.
class LevelStartedAtOnce : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::LevelStartedAtOnce);
    CORVANE_DECLARE_MSGID;

public:
    LevelStartedAtOnce();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~LevelStartedAtOnce() override;

    void AttachForwarder() override;

private:
    // Set by ParseArgs and compared with the level in each accepted message.
    Util::String _levelName;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::LevelStartedAtOnce);
