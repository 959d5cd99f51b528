/*
 * Sends the inventory manager one message with the Guid parsed from "entity", and is finished
 * after a single Update.
 */
#include "script/ReturnItem.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ReturnItem, "RETU", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::ReturnItem);

ReturnItem::ReturnItem() = default;

ReturnItem::~ReturnItem() = default;

void ReturnItem::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("entity")) {
        _item = Util::Guid::FromStringStatic(args.GetString("entity"));
    }
}

bool ReturnItem::Update() {
    Ptr<W2DGameFeature::ReturnItem> message = W2DGameFeature::ReturnItem::Create();
    message->guid = _item;
    // Only the Guid travels: the item is not looked up here, so whether it exists is left to the
    // receiver.
    SendToSingleton<InventoryManagerBase>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
