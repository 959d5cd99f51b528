#pragma once

#include "script/Condition.h"
#include "script/Counter.h"

namespace Conditions {

// The counter "counter" reported "value"; true at every evaluation while it
// stays there, as the counter reports every frame.
class Equal : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::Equal);
    CORVANE_DECLARE_MSGID;

public:
    Equal();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void Deactivate() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~Equal() override;

private:
    bool _latch = false;
    int32_t _value = 0;
    Util::Guid _counterGuid;
    Ptr<Counter> _counter;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::Equal);
