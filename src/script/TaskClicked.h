#pragma once

#include "script/Condition.h"

namespace Conditions {

// The play screen's task button was clicked: the mini-games manager hands the
// click to the conditions on its list while they are active.
class TaskClicked : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::TaskClicked);
    CORVANE_DECLARE_MSGID;

public:
    TaskClicked();

    void Activate() override;
    void Deactivate() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~TaskClicked() override;

private:
    bool _latch = false;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::TaskClicked);
