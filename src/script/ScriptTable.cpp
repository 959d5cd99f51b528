/*
 * Reads a whole table from the static database and groups its row numbers by the guid in the key
 * column. The table name and key attribute must be set before Load, which sorts (guid, row) pairs
 * and turns each run of equal guids into one entry of _rowGroups, found through _keyIndex. A
 * lookup goes from guid to group to row numbers, and the reader stays open so that those numbers
 * remain usable. Clear undoes this before a reload.
 */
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
    // The (guid, row) pairs, each guid read once into its sort key: the sort
    // then compares integers in one array instead of reading the guids out of
    // the table again and again.
    struct Pair {
        Util::Guid::SortKey key;
        int32_t row;
    };
    std::vector<Pair> pairs(static_cast<size_t>(numRows));
    for (int row = 0; row < numRows; row++) {
        pairs[static_cast<size_t>(row)] = Pair{rows.GetGuid(column, row).GetSortKey(), row};
    }
    // By guid, and within a block by row number.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        // std::sort does not preserve the order of equal elements, so the row number breaks ties
        // and keeps each group ascending.
        return a.row < b.row;
    });
    auto sameGuid = [&pairs](int a, int b) {
        return pairs[static_cast<size_t>(a)].key == pairs[static_cast<size_t>(b)].key;
    };
    // Counts the runs first so that _rowGroups can reserve its final size: sorted guids A, A, B
    // raise the count at 0 and 2, giving 2.
    int numBlocks = 0;
    for (int i = 0; i < numRows; i++) {
        if (i == 0 || !sameGuid(i, i - 1)) {
            numBlocks++;
        }
    }

    _rowGroups.Clear();
    _rowGroups.Reserve(numBlocks);
    _keyIndex.Clear();
    _keyIndex.BeginBulkAdd();
    for (int i = 0; i < numRows;) {
        // Takes one run per pass. For sorted pairs (A,0), (A,3), (B,1), the first pass ends at 2
        // and stores rows 0 and 3; the second stores row 1.
        int end = i + 1;
        while (end < numRows && sameGuid(end, i)) {
            end++;
        }
        Util::Array<int32_t> group(end - i, 16);
        for (int k = i; k < end; k++) {
            group.Append(pairs[static_cast<size_t>(k)].row);
        }
        // Must come before the Append: Size() is still the index the new group is about to get.
        _keyIndex.Add(rows.GetGuid(column, pairs[static_cast<size_t>(i)].row), _rowGroups.Size());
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

// The reference points into _rowGroups, so it must not be kept across Clear or Load. An unknown
// guid gets a shared empty array instead.
const Util::Array<int32_t>& ScriptTable::GetRowIndices(const Util::Guid& blockGuid) const {
    static const Util::Array<int32_t> kNoRows;
    const int index = _keyIndex.FindIndex(blockGuid);
    return index < 0 ? kNoRows : _rowGroups[_keyIndex.ValueAtIndex(index)];
}

} // namespace Script
