/*
 * Declares a condition that remembers an item's Guid from its statement and asks the inventory
 * about it.
 */
#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// The inventory holds the item "itemguid".
class ConditionItemInInventory : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::ConditionItemInInventory);
    CORVANE_DECLARE_MSGID;

public:
    ConditionItemInInventory();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Evaluate() override;

protected:
    ~ConditionItemInInventory() override;

private:
    // Kept apart from the _entity that the base may bind; ParseArgs sets it.
    Util::Guid _itemGuid;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::ConditionItemInInventory);
