/*
 * Turns the inventory manager's announcement of a found item into a latch. The forwarder is set to
 * accept that message and attached to the manager, HandleMessage compares Guids, and Evaluate
 * answers through TakeLatch.
 */
#include "script/ItemFound.h"

#include "foundation/core/RttiMacros.h"
#include "foundation/messaging/Dispatcher.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::ItemFound, "CIFD", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::ItemFound);

ItemFound::ItemFound() = default;

ItemFound::~ItemFound() = default;

void ItemFound::ParseArgs(const Util::CommandLineArgs& args) {
    _itemGuid = Util::Guid::FromStringStatic(args.GetString("itemguid"));
}

void ItemFound::SetupForwarder() {
    _forwarder->AcceptMessage(W2DGameFeature::ItemFound::MessageId);
}

void ItemFound::AttachForwarder() {
    // With no manager at the time of this call, nothing is attached.
    if (InventoryManager::HasInstance()) {
        AttachTo(Ptr<Messaging::Dispatcher>(InventoryManager::Instance()));
    }
}

void ItemFound::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::ItemFound::MessageId)) {
        return;
    }
    // A find of another item leaves an unread latch standing.
    if (message.Cast<W2DGameFeature::ItemFound>()->guid == _itemGuid) {
        _latch = true;
    }
}

bool ItemFound::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
