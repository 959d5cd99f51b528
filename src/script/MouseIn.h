#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// The mouse entered its entity; entering a disabled entity does not count and
// clears an unread latch.
class MouseIn : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::MouseIn);
    CORVANE_DECLARE_MSGID;

public:
    MouseIn();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~MouseIn() override;

private:
    Util::Guid _guid;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::MouseIn);
