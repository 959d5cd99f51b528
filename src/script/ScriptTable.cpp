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
    // The (guid, row) pairs, each guid read once into two integers that order
    // as the guid's own comparison does: the sort then compares integers in
    // one array instead of reading the guids out of the table again and again.
    struct Pair {
        uint64_t high;
        uint64_t low;
        int32_t row;
    };
    std::vector<Pair> pairs(static_cast<size_t>(numRows));
    for (int row = 0; row < numRows; row++) {
        const unsigned char* b = nullptr;
        rows.GetGuid(column, row).AsBinary(b);
        // The three numbers are stored little-endian, the eight bytes in order.
        const uint64_t data1 = static_cast<uint64_t>(b[0]) | (static_cast<uint64_t>(b[1]) << 8) |
                               (static_cast<uint64_t>(b[2]) << 16) | (static_cast<uint64_t>(b[3]) << 24);
        const uint64_t data2 = static_cast<uint64_t>(b[4]) | (static_cast<uint64_t>(b[5]) << 8);
        const uint64_t data3 = static_cast<uint64_t>(b[6]) | (static_cast<uint64_t>(b[7]) << 8);
        uint64_t low = 0;
        for (int i = 8; i < Util::Guid::kSizeBytes; i++) {
            low = (low << 8) | b[i];
        }
        pairs[static_cast<size_t>(row)] = Pair{(data1 << 32) | (data2 << 16) | data3, low, row};
    }
    // By guid, and within a block by row number.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        if (a.high != b.high) {
            return a.high < b.high;
        }
        if (a.low != b.low) {
            return a.low < b.low;
        }
        return a.row < b.row;
    });
    auto sameGuid = [&pairs](int a, int b) {
        return pairs[static_cast<size_t>(a)].high == pairs[static_cast<size_t>(b)].high &&
               pairs[static_cast<size_t>(a)].low == pairs[static_cast<size_t>(b)].low;
    };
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
        int end = i + 1;
        while (end < numRows && sameGuid(end, i)) {
            end++;
        }
        Util::Array<int32_t> group(end - i, 16);
        for (int k = i; k < end; k++) {
            group.Append(pairs[static_cast<size_t>(k)].row);
        }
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

const Util::Array<int32_t>& ScriptTable::GetRowIndices(const Util::Guid& blockGuid) const {
    static const Util::Array<int32_t> kNoRows;
    const int index = _keyIndex.FindIndex(blockGuid);
    return index < 0 ? kNoRows : _rowGroups[_keyIndex.ValueAtIndex(index)];
}

} // namespace Script
