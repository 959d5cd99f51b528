#pragma once

#include "script/Condition.h"
#include "script/Counter.h"

namespace Conditions {

// The counter "counter" is at its maximum. The counter reports that every
// frame while it stays there, so this is true at every evaluation then.
class Counted : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::Counted);
    CORVANE_DECLARE_MSGID;

public:
    Counted();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void Deactivate() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~Counted() override;

private:
    bool _latch = false;
    Util::Guid _counterGuid;
    Ptr<Counter> _counter;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::Counted);
