#pragma once

#include "script/Condition.h"

namespace Conditions {

// The play screen's hint button was clicked: the mini-games manager hands the
// click to the conditions on its list while they are active.
class HintClicked : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::HintClicked);
    CORVANE_DECLARE_MSGID;

public:
    HintClicked();

    void Activate() override;
    void Deactivate() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~HintClicked() override;

private:
    bool _latch = false;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::HintClicked);
