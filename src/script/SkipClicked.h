#pragma once

#include "script/Condition.h"

namespace Conditions {

// The play screen's skip button was clicked: the mini-games manager hands the
// click to the conditions on its list while they are active.
class SkipClicked : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::SkipClicked);
    CORVANE_DECLARE_MSGID;

public:
    SkipClicked();

    void Activate() override;
    void Deactivate() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~SkipClicked() override;

private:
    bool _latch = false;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::SkipClicked);
