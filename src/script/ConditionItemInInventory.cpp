/*
 * Checks the inventory for an item by Guid at each evaluation; without an inventory manager the
 * answer is false.
 */
#include "script/ConditionItemInInventory.h"

#include "foundation/core/RttiMacros.h"
#include "managers/InventoryManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ConditionItemInInventory, "CIII", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::ConditionItemInInventory);

ConditionItemInInventory::ConditionItemInInventory() = default;

ConditionItemInInventory::~ConditionItemInInventory() = default;

void ConditionItemInInventory::ParseArgs(const Util::CommandLineArgs& args) {
    // The base still binds an "entity" when one is given, although Evaluate depends on the item's
    // Guid and not on that entity.
    ConditionEntFromArg::ParseArgs(args);
    _itemGuid = Util::Guid::FromStringStatic(args.GetString("itemguid"));
}

bool ConditionItemInInventory::Evaluate() {
    return InventoryManager::HasInstance() && InventoryManager::Instance()->HasItem(_itemGuid);
}

} // namespace Conditions
