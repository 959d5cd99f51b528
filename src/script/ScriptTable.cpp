#include "script/ScriptTable.h"

#include "db/Database.h"
#include "db/DbServer.h"
#include "db/Reader.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"
#include "foundation/core/RttiMacros.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Script {

CORVANE_IMPLEMENT_CLASS(Script::ScriptTable, "SCTA", Core::RefCounted);

ScriptTable::ScriptTable() : _reader(Db::Reader::Create()) {}

ScriptTable::~ScriptTable() = default;

void ScriptTable::SetTableName(const Util::String& tableName) {
    _reader->SetTableName(tableName);
}

void ScriptTable::Load() {
    if (!Db::DbServer::HasInstance() || !Db::DbServer::Instance()->GetStaticDatabase().IsValid()) {
        Core::Error("Script::ScriptTable::Load(): no static database to read '%s' from!",
                    _reader->GetTableName().AsCharPtr());
    }
    _reader->SetDatabase(Db::DbServer::Instance()->GetStaticDatabase());
    _reader->Open();

    // Straight from the result table: the reader's current row is left alone.
    const Db::ValueTable& rows = *_reader->GetValueTable();
    const int column = rows.GetColumnIndex(_keyAttribute);
    if (column < 0) {
        Core::Error("Script::ScriptTable::Load(): table '%s' has no column '%s'!", _reader->GetTableName().AsCharPtr(),
                    _keyAttribute.GetName().AsCharPtr());
    }
    const int numRows = rows.GetNumRows();
    std::vector<std::pair<Util::Guid, int32_t>> keyed;
    keyed.reserve(static_cast<size_t>(numRows));
    for (int row = 0; row < numRows; row++) {
        keyed.emplace_back(rows.GetGuid(column, row), row);
    }
    // By guid, and within a block by row number.
    std::sort(keyed.begin(), keyed.end());

    _rowGroups.Clear();
    _keyIndex.Clear();
    _keyIndex.BeginBulkAdd();
    for (size_t i = 0; i < keyed.size();) {
        Util::Array<int32_t> group;
        size_t end = i;
        while (end < keyed.size() && keyed[end].first == keyed[i].first) {
            group.Append(keyed[end].second);
            end++;
        }
        _keyIndex.Add(keyed[i].first, _rowGroups.Size());
        _rowGroups.Append(std::move(group));
        i = end;
    }
    _keyIndex.EndBulkAdd();
    _loaded = true;
}

void ScriptTable::Clear() {
    _loaded = false;
    if (_reader->IsOpen()) {
        _reader->Close();
    }
    _rowGroups.Clear();
    _keyIndex.Clear();
}

bool ScriptTable::HasKey(const Util::Guid& blockGuid) const {
    return _keyIndex.Contains(blockGuid);
}

const Util::Array<int32_t>& ScriptTable::GetRowIndices(const Util::Guid& blockGuid) const {
    static const Util::Array<int32_t> kNoRows;
    const int index = _keyIndex.FindIndex(blockGuid);
    return index < 0 ? kNoRows : _rowGroups[_keyIndex.ValueAtIndex(index)];
}

} // namespace Script
