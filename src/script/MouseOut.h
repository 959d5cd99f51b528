/*
 * Declares a condition that adds no state of its own: the entity, forwarder and latch come from
 * the base, and the overrides choose and record the message.
 */
#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// The mouse left its entity.
class MouseOut : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::MouseOut);
    CORVANE_DECLARE_MSGID;

public:
    MouseOut();

    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~MouseOut() override;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::MouseOut);
