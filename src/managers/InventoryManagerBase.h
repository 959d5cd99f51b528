#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Manager.h"
#include "managers/ItemRecord.h"

namespace Game {
class Entity;
}

namespace W2DGameFeature {
class HotSpotFeeded;
}

// The player's inventory: a list of item records in the order of arrival,
// and a dispatcher through which the inventory panels, the mini-games and the
// script conditions hear what happens to it. An item arrives found in the
// scene, given by script or restored from the saved game, and each arrival is
// announced with W2DGameFeature::StartAddingItemToInventoryMsg; the panels
// answer with SendItemFound once it has arrived in them. It leaves when it is
// fed to a hot spot or released by script (RemovingItemFromInventory). The
// list is stored in "_Inventory" by the save pass and read back by the next
// level load.
class InventoryManagerBase : public Game::Manager {
    CORVANE_DECLARE_CLASS(InventoryManagerBase);
    CORVANE_DECLARE_SINGLETON(InventoryManagerBase)

public:
    InventoryManagerBase();

    // GiveItem gives the item, HotSpotFeeded removes it, ReturnItem changes
    // nothing; then every message goes to the attached ports.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnDeactivate() override;
    void OnLoad() override;
    void OnSave() override;
    void OnReset() override;

    // The item read from "_Instance_Item", unless it is held or has no row.
    virtual void GiveItemByGuid(const Util::Guid& guid, bool setToMouse);
    // The scene item joins the list (unless it is held) and leaves the scene.
    virtual void GiveItemEntity(const Ptr<Game::Entity>& entity, bool setToMouse, bool given);
    // A scene item the player picked up, or a mini-game handed over.
    virtual void AddFoundItem(const Ptr<Game::Entity>& entity);
    // Adds without any announcement (an assembled item completed in a panel).
    virtual void AddItemByGuid(const Util::Guid& guid);
    // Hands a W2DGameFeature::ItemFound with the Guid to the own dispatcher.
    virtual void SendItemFound(const Util::Guid& guid);
    // Announces and erases the first record of the Guid; nothing when the
    // Guid is not held.
    virtual void RemoveItem(const Util::Guid& guid);
    virtual bool HasItem(const Util::Guid& guid) const;
    // Width and height of the model's box, loaded anew at every call; (0, 0)
    // for a model that cannot be read.
    virtual Math::float2 GetModelSize(const Util::String& modelName);
    virtual Util::Array<ItemRecord> GetItems() const;
    virtual void OnHotSpotFeeded(const Ptr<W2DGameFeature::HotSpotFeeded>& message);
    // A record with a nil Guid when "_Instance_Item" has no row for it.
    virtual ItemRecord ReadItemRecord(const Util::Guid& guid);
    // False when the entity's Guid is held (or it has none): nothing appended.
    virtual bool AddItemFromEntity(const Ptr<Game::Entity>& entity);
    virtual void AnnounceItemAdded(int index, bool setToMouse, bool given);
    virtual void SaveInventory();
    virtual void LoadInventory();

protected:
    ~InventoryManagerBase() override;

    // "_Inventory" keeps `name` and `displayText` apart (namesApart) or only
    // the display text, in `Name`. Without replaceTable the stored rows stay
    // and the list's rows replace or join them by Guid.
    void WriteInventory(bool namesApart, bool replaceTable);
    // Appends the rows whose Guid is valid and not held, marked restored.
    void ReadInventory(bool namesApart);
    // A saved picture the data does not have: warned about, then dropped.
    static void ForgetMissingPicture(ItemRecord& record);
    // The columns an item row and an item entity share: names, texts, place,
    // picture sizes, normal size and glow offset. Missing ones stay as they are.
    template <class SOURCE>
    void ReadItemColumns(const SOURCE& source, ItemRecord& record);
    // Only "Item" records are saved.
    virtual bool IsSaved(const ItemRecord& record) const;
    // Appends the record unless its Guid is nil or held; true when it did.
    bool AppendRecord(const ItemRecord& record);
    // A text id (a Guid in text form) turned into the player's text through
    // the texts manager; false, and the text unchanged, for an empty id.
    static bool ReadDisplayText(const Util::String& textId, Util::String& displayText);

    Util::Array<ItemRecord> _items;
};

CORVANE_REGISTER_CLASS(InventoryManagerBase);
