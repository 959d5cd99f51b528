#include "managers/InventoryManagerBase.h"

#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "managers/GameMessages.h"

CORVANE_IMPLEMENT_CLASS(InventoryManagerBase, "IRMA", Game::Manager);

InventoryManagerBase::InventoryManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

InventoryManagerBase::~InventoryManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void InventoryManagerBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::GiveItem::MessageId)) {
        const Ptr<W2DGameFeature::GiveItem> give = message.Cast<W2DGameFeature::GiveItem>();
        Ptr<Game::Entity> entity;
        if (EntityManager::HasInstance()) {
            entity = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, give->guid), false);
        }
        if (entity.IsValid()) {
            GiveItemEntity(entity, give->setToMouse, true);
        } else {
            GiveItemByGuid(give->guid, give->setToMouse);
        }
    } else if (message->CheckId(W2DGameFeature::ReturnItem::MessageId)) {
        _returningItem = message.Cast<W2DGameFeature::ReturnItem>()->guid;
    }
    Game::Manager::HandleMessage(message);
}

void InventoryManagerBase::OnReset() {
    _items.Clear();
    _returningItem = Util::Guid();
}

void InventoryManagerBase::AddFoundItem(const Ptr<Game::Entity>& entity) {
    GiveItemEntity(entity, false, false);
}

void InventoryManagerBase::GiveItemEntity(const Ptr<Game::Entity>& entity, bool setToMouse, bool given) {
    if (!entity.IsValid() || !entity->HasAttr(Attr::Guid)) {
        return;
    }
    const Util::Guid guid = entity->GetGuid(Attr::Guid);
    if (HasItem(guid)) {
        return;
    }
    ItemRecord record;
    record.guid = guid;
    if (entity->HasAttr(Attr::Name)) {
        record.name = entity->GetString(Attr::Name);
        record.displayText = record.name;
    }
    _items.Append(record);
    // The panels that show the arrival come later; until then the item
    // counts as arrived at once.
    SendItemFound(guid);
}

void InventoryManagerBase::GiveItemByGuid(const Util::Guid& guid, bool setToMouse) {
    if (!guid.IsValid() || HasItem(guid)) {
        return;
    }
    ItemRecord record;
    record.guid = guid;
    _items.Append(record);
    SendItemFound(guid);
}

void InventoryManagerBase::SendItemFound(const Util::Guid& guid) {
    Ptr<W2DGameFeature::ItemFound> found = W2DGameFeature::ItemFound::Create();
    found->guid = guid;
    HandleMessage(found.Cast<Messaging::Message>());
}

bool InventoryManagerBase::HasItem(const Util::Guid& guid) const {
    for (const ItemRecord& record : _items) {
        if (record.guid == guid) {
            return true;
        }
    }
    return false;
}

void InventoryManagerBase::ReleaseItem(const Util::Guid& guid) {
    for (int i = 0; i < _items.Size(); i++) {
        if (_items[i].guid != guid) {
            continue;
        }
        Ptr<W2DGameFeature::RemovingItemFromInventory> removing = W2DGameFeature::RemovingItemFromInventory::Create();
        removing->guid = _items[i].guid;
        removing->displayText = _items[i].displayText;
        _items.EraseIndex(i);
        HandleMessage(removing.Cast<Messaging::Message>());
        return;
    }
}
