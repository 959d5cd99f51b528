#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// A click on its entity (W2DInputFeature::Clicked). "disabled" waits for a
// click while the entity is disabled, "ininventory" for a click on the item's
// inventory slot. Without an entity only clicks that carry no Guid count.
class IsClicked : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::IsClicked);
    CORVANE_DECLARE_MSGID;

public:
    IsClicked();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    void SetupForwarder() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Evaluate() override;

protected:
    ~IsClicked() override;

private:
    bool _disabled = false;
    bool _inInventory = false;
    Util::Guid _guid;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::IsClicked);
