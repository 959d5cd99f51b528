/*
 * Keeps loaded script tables by name and passes each query on to the table it names. RegisterTable
 * loads a table before adding it, so queries find its groups already built. Activation lets
 * SetupTables register tables, and deactivation clears and drops them. The queries share FindTable
 * and turn its null into their own empty answer.
 */
#include "script/ScriptTemplateManager.h"

#include "db/Reader.h"
#include "foundation/core/RttiMacros.h"

namespace Script {

CORVANE_IMPLEMENT_CLASS(Script::ScriptTemplateManager, "SCTM", Game::Manager);

ScriptTemplateManager::ScriptTemplateManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ScriptTemplateManager::~ScriptTemplateManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void ScriptTemplateManager::OnActivate() {
    // Runs before the base class's activation, so tables registered here are already loaded by
    // then.
    SetupTables();
    Game::Manager::OnActivate();
}

void ScriptTemplateManager::OnDeactivate() {
    for (int i = 0; i < _tables.Size(); i++) {
        // GetTableReader hands out the reader itself, which another holder may keep alive; Clear
        // closes it even so.
        _tables.ValueAtIndex(i)->Clear();
    }
    _tables.Clear();
    Game::Manager::OnDeactivate();
}

ScriptTable* ScriptTemplateManager::FindTable(const Util::String& tableName) const {
    const int index = _tables.FindIndex(tableName);
    return index < 0 ? nullptr : _tables.ValueAtIndex(index).Get();
}

bool ScriptTemplateManager::HasKey(const Util::String& tableName, const Util::Guid& blockGuid) const {
    const ScriptTable* table = FindTable(tableName);
    return table != nullptr && table->HasKey(blockGuid);
}

const Util::Array<int32_t>& ScriptTemplateManager::GetRowIndices(const Util::String& tableName,
                                                                 const Util::Guid& blockGuid) const {
    static const Util::Array<int32_t> kNoRows;
    const ScriptTable* table = FindTable(tableName);
    return table == nullptr ? kNoRows : table->GetRowIndices(blockGuid);
}

Ptr<Db::Reader> ScriptTemplateManager::GetTableReader(const Util::String& tableName) const {
    const ScriptTable* table = FindTable(tableName);
    return table == nullptr ? Ptr<Db::Reader>() : table->GetReader();
}

bool ScriptTemplateManager::HasTable(const Util::String& tableName) const {
    return FindTable(tableName) != nullptr;
}

void ScriptTemplateManager::RegisterTable(const Util::String& tableName, const Attr::AttrId& keyAttribute) {
    // The first registration wins: a later one with another key attribute does not regroup the
    // table.
    if (HasTable(tableName)) {
        return;
    }
    Ptr<ScriptTable> table = ScriptTable::Create();
    table->SetTableName(tableName);
    table->SetKeyAttribute(keyAttribute);
    table->Load();
    _tables.Add(tableName, table);
}

void ScriptTemplateManager::ReloadTable(const Util::String& tableName) {
    ScriptTable* table = FindTable(tableName);
    if (table != nullptr) {
        // The table keeps its reader object, so readers handed out earlier still belong to it, but
        // row number references must be fetched again.
        table->Clear();
        table->Load();
    }
}

} // namespace Script
