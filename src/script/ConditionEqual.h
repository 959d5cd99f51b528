#pragma once

#include "script/Condition.h"
#include "script/Counter.h"

namespace Conditions {

// The counter "counter" holds "value", asked at every evaluation. It listens
// to the counter from its set-up until it is deactivated, hearing nothing.
class ConditionEqual : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::ConditionEqual);
    CORVANE_DECLARE_MSGID;

public:
    ConditionEqual();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void Deactivate() override;
    bool Evaluate() override;

protected:
    ~ConditionEqual() override;

private:
    int32_t _value = 0;
    Util::Guid _counterGuid;
    Ptr<Counter> _counter;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ConditionEqual);
