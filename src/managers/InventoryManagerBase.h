#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "game/Manager.h"
#include "managers/ItemRecord.h"

namespace Game {
class Entity;
}

// The player's inventory: a list of item records, and a dispatcher through
// which the inventory panels and the script conditions hear what happens to
// it (W2DGameFeature::ItemFound, GiveItem, ReturnItem, RemovingItemFromInventory,
// HotSpotFeeded, WrongItemPlaced).
class InventoryManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(InventoryManagerBase);
    CORVANE_DECLARE_SINGLETON(InventoryManagerBase)

public:
    InventoryManagerBase();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnReset() override;

    // A scene item the player picked up: its record joins the list and the
    // item is announced as found.
    void AddFoundItem(const Ptr<Game::Entity>& entity);
    void GiveItemEntity(const Ptr<Game::Entity>& entity, bool setToMouse, bool given);
    void GiveItemByGuid(const Util::Guid& guid, bool setToMouse);
    // Hands a W2DGameFeature::ItemFound with the Guid to the own dispatcher.
    void SendItemFound(const Util::Guid& guid);
    bool HasItem(const Util::Guid& guid) const;
    // Removes the item and announces it; nothing when it is not held.
    void ReleaseItem(const Util::Guid& guid);

    const Util::Array<ItemRecord>& GetItems() const { return _items; }
    const Util::Guid& GetReturningItem() const { return _returningItem; }

protected:
    ~InventoryManagerBase() override;

    Util::Array<ItemRecord> _items;
    Util::Guid _returningItem;
};

CORVANE_REGISTER_CLASS(InventoryManagerBase);
