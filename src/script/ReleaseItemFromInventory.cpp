/*
 * Removes one item by calling the inventory manager directly, and finishes in a single Update
 * whether or not there is a manager.
 */
#include "script/ReleaseItemFromInventory.h"

#include "foundation/core/RttiMacros.h"
#include "managers/InventoryManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ReleaseItemFromInventory, "ARIF", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::ReleaseItemFromInventory);

ReleaseItemFromInventory::ReleaseItemFromInventory() = default;

ReleaseItemFromInventory::~ReleaseItemFromInventory() = default;

void ReleaseItemFromInventory::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("guid")) {
        _item = Util::Guid::FromStringStatic(args.GetString("guid"));
    }
}

bool ReleaseItemFromInventory::Update() {
    // Without an inventory manager the request is dropped, not kept for a later frame.
    if (InventoryManagerBase::HasInstance()) {
        InventoryManagerBase::Instance()->RemoveItem(_item);
    }
    return false;
}

} // namespace Actions
