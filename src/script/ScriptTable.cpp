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
    // Row numbers ordered by guid, and within a block by row number; the
    // guids are compared where the table holds them.
    std::vector<int32_t> order(static_cast<size_t>(numRows));
    for (int row = 0; row < numRows; row++) {
        order[static_cast<size_t>(row)] = row;
    }
    std::sort(order.begin(), order.end(), [&rows, column](int32_t a, int32_t b) {
        const int compared = rows.GetGuid(column, a).Compare(rows.GetGuid(column, b));
        return compared != 0 ? compared < 0 : a < b;
    });
    int numBlocks = 0;
    for (int i = 0; i < numRows; i++) {
        if (i == 0 || rows.GetGuid(column, order[i]) != rows.GetGuid(column, order[i - 1])) {
            numBlocks++;
        }
    }

    _rowGroups.Clear();
    _rowGroups.Reserve(numBlocks);
    _keyIndex.Clear();
    _keyIndex.BeginBulkAdd();
    for (int i = 0; i < numRows;) {
        const Util::Guid& guid = rows.GetGuid(column, order[i]);
        int end = i + 1;
        while (end < numRows && rows.GetGuid(column, order[end]) == guid) {
            end++;
        }
        Util::Array<int32_t> group(end - i, 16);
        for (int k = i; k < end; k++) {
            group.Append(order[k]);
        }
        _keyIndex.Add(guid, _rowGroups.Size());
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
