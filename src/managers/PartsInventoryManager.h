#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "managers/InventoryManagerBase.h"

// The inventory of assembled items and their parts. A part is named after
// its set, "_" and its number ("lens_1"); the set's completed item after its
// set and "_complete" ("lens_complete"). Adding a completed item uses up the
// parts of its set: they stay in the list until the next save, which leaves
// them out. Its "_Inventory" rows keep the name and the display text apart.
class PartsInventoryManager : public InventoryManagerBase {
    CORVANE_DECLARE_CLASS(PartsInventoryManager);

public:
    PartsInventoryManager();

    // The base save, then the list is emptied: the next load refills it.
    void OnSave() override;
    void AddItemByGuid(const Util::Guid& guid) override;
    // A save after a load replaces "_Inventory" with the list. Any other save
    // (a second one before the next load, or one after a reset) finds a list
    // that holds only what arrived since, so it keeps the stored rows.
    void SaveInventory() override;
    void LoadInventory() override;
    void OnReset() override;
    void OnDeactivate() override;

    // A part name cut before the first "_" among its last three characters;
    // the whole name when they hold none ("lens_1" -> "lens").
    static Util::String GetSetName(const Util::String& name);
    // A name cut before its first "_complete"; the whole name without one.
    static Util::String GetBaseName(const Util::String& name);

    const Util::Array<Util::String>& GetConsumedParts() const { return _consumedParts; }

protected:
    ~PartsInventoryManager() override;

    // Marks the records of the last record's set, other than itself.
    void MarkConsumedParts();
    // Consumed parts are not saved either.
    bool IsSaved(const ItemRecord& record) const override;

private:
    // With the list emptied, nothing is used up and nothing is stored.
    void ForgetParts();

    Util::Array<Util::String> _consumedParts;
    // The list holds the stored inventory: a load filled it, and no save or
    // reset has emptied it since.
    bool _holdsStoredInventory = false;
};

CORVANE_REGISTER_CLASS(PartsInventoryManager);
