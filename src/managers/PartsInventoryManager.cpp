/*
 * Tracks which collected parts a completed item has used up, so that a save can pass them over. An
 * add appends a record, then compares its name with the earlier ones, and matching names go into
 * _consumedParts. IsSaved answers false for those names until SaveInventory, a reset or
 * deactivation clears them.
 */
#include "managers/PartsInventoryManager.h"

CORVANE_IMPLEMENT_CLASS(PartsInventoryManager, "WIMA", InventoryManagerBase);

PartsInventoryManager::PartsInventoryManager() = default;

PartsInventoryManager::~PartsInventoryManager() = default;

void PartsInventoryManager::OnSave() {
    InventoryManagerBase::OnSave();
    // The panels rebuild from the next load's announcements, which expect
    // an empty list.
    _items.Clear();
    _holdsStoredInventory = false;
}

void PartsInventoryManager::OnReset() {
    InventoryManagerBase::OnReset();
    ForgetParts();
}

void PartsInventoryManager::OnDeactivate() {
    InventoryManagerBase::OnDeactivate();
    ForgetParts();
}

void PartsInventoryManager::ForgetParts() {
    _consumedParts.Clear();
    _holdsStoredInventory = false;
}

void PartsInventoryManager::AddItemByGuid(const Util::Guid& guid) {
    if (HasItem(guid)) {
        return;
    }
    // Only an appended item uses up parts: the last record might be another.
    if (AppendRecord(ReadItemRecord(guid))) {
        MarkConsumedParts();
    }
}

void PartsInventoryManager::SaveInventory() {
    WriteInventory(true, _holdsStoredInventory);
    // Cleared only after the write, because IsSaved needs the names until then.
    _consumedParts.Clear();
}

void PartsInventoryManager::LoadInventory() {
    ReadInventory(true);
    _holdsStoredInventory = true;
}

bool PartsInventoryManager::IsSaved(const ItemRecord& record) const {
    return InventoryManagerBase::IsSaved(record) && _consumedParts.FindIndex(record.name) == -1;
}

Util::String PartsInventoryManager::GetSetName(const Util::String& name) {
    const int length = name.Length();
    const int start = length > 3 ? length - 3 : 0;
    // With "lens_12" the search starts at 4, finds "_" there and gives "lens"; with "lens_123" it
    // starts at 5, finds none and keeps the whole name.
    const int index = name.FindCharIndex('_', start);
    if (index == -1) {
        return name;
    }
    Util::String set = name;
    set.TerminateAtIndex(index);
    return set;
}

Util::String PartsInventoryManager::GetBaseName(const Util::String& name) {
    const int index = name.FindStringIndex("_complete", 0);
    if (index == -1) {
        return name;
    }
    Util::String base = name;
    base.TerminateAtIndex(index);
    return base;
}

void PartsInventoryManager::MarkConsumedParts() {
    if (_items.IsEmpty()) {
        return;
    }
    // The set name must equal the base name: a part of "monkey" is no part of
    // "key_complete".
    const Util::String base = GetBaseName(_items.Back().name);
    // "_complete" alone gives an empty base, which would match a name like "_1", whose set is
    // empty too.
    if (base.IsEmpty()) {
        return;
    }
    // Stops before the last record, the one just added. "lens_complete" has the base "lens", so
    // "lens_1" and "lens_2" are marked; adding "lens_2" after "lens_1" compares "lens" with
    // "lens_2" and marks nothing.
    for (int i = 0; i < _items.Size() - 1; i++) {
        if (GetSetName(_items[i].name) == base) {
            _consumedParts.Append(_items[i].name);
        }
    }
}
