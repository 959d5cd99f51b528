#pragma once

#include "script/And.h"

namespace Conditions {

// True when some operand is, asked in order; the first true answer ends the
// check. An empty Or is false, and so is its Prepare. Everything else passes
// on as in an And, whose code it shares; it is registered as a condition of
// its own, not as a kind of And.
class Or : public And {
    CORVANE_DECLARE_CLASS(Conditions::Or);
    CORVANE_DECLARE_MSGID;

public:
    Or();

    bool Evaluate() override;
    bool Prepare(const Ptr<Core::RefCounted>& argument) override;

protected:
    ~Or() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::Or);
