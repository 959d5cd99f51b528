/*
 * Turns a table name and a list of equality filters into one query and serves its result row by
 * row. Open builds a dataset, fills its filter set, runs the query and keeps the value table; the
 * getters then read that table at the row Row() hands them. The current row is the only cursor,
 * shared by all getters, and Close drops the result together with the database reference.
 */
#include "db/Reader.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/FilterSet.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Reader, "DBRE", Core::RefCounted);

Reader::Reader() = default;

Reader::~Reader() {
    if (_isOpen) {
        Close();
    }
}

bool Reader::Open() {
    if (!_database.IsValid() || !_database->IsOpen()) {
        Core::Error("Db::Reader(): no open database to read table '%s' from!", _tableName.AsCharPtr());
    }
    if (!_database->HasTable(_tableName)) {
        Core::Error("Db::Reader(): database '%s' has no table '%s'!", _database->GetURI().AsString().AsCharPtr(),
                    _tableName.AsCharPtr());
    }
    const Ptr<Table>& table = _database->GetTableByName(_tableName);
    _dataset = table->CreateDataset();
    _dataset->AddAllTableColumns();
    FilterSet* filterSet = _dataset->GetFilterSet().Get();
    // AND goes between checks, not after the last: three filters give check, AND, check, AND,
    // check, one gives a lone check, and none leaves the filter set without tokens.
    for (int i = 0; i < _filterAttrs.Size(); i++) {
        filterSet->AddEqualCheck(_filterAttrs[i]);
        if (i < _filterAttrs.Size() - 1) {
            filterSet->AddAnd();
        }
    }
    _dataset->PerformQuery(false);
    _valueTable = _dataset->GetValueTable();
    _isOpen = true;
    // Callers read the first row without positioning the reader.
    _currentRow = 0;
    return true;
}

// The table name and filters survive, so a filter added before the next Open narrows the query
// further instead of replacing the old ones.
void Reader::Close() {
    _valueTable = nullptr;
    _dataset = nullptr;
    _database = nullptr;
    _isOpen = false;
    _currentRow = -1;
}

int Reader::GetNumRows() const {
    return _valueTable.IsValid() ? _valueTable->GetNumRows() : 0;
}

// The index is stored unchecked; one out of range shows only when a getter calls Row().
void Reader::SetToRow(int rowIndex) {
    _currentRow = rowIndex;
}

bool Reader::HasAttr(const Attr::AttrId& attrId) const {
    return _valueTable.IsValid() && _valueTable->HasColumn(attrId);
}

// With three rows, 0 to 2 pass. An empty result fails even at the row 0 that Open sets, since 0 <
// 0 is false, so callers check GetNumRows before reading.
int Reader::Row() const {
    CORVANE_ASSERT(_isOpen && _currentRow >= 0 && _currentRow < _valueTable->GetNumRows());
    return _currentRow;
}

bool Reader::GetBool(const Attr::AttrId& attrId) const {
    return _valueTable->GetBool(attrId, Row());
}

int Reader::GetInt(const Attr::AttrId& attrId) const {
    return _valueTable->GetInt(attrId, Row());
}

float Reader::GetFloat(const Attr::AttrId& attrId) const {
    return _valueTable->GetFloat(attrId, Row());
}

const Util::String& Reader::GetString(const Attr::AttrId& attrId) const {
    return _valueTable->GetString(attrId, Row());
}

Math::float4 Reader::GetFloat4(const Attr::AttrId& attrId) const {
    return _valueTable->GetFloat4(attrId, Row());
}

Math::matrix44 Reader::GetMatrix44(const Attr::AttrId& attrId) const {
    return _valueTable->GetMatrix44(attrId, Row());
}

const Util::Guid& Reader::GetGuid(const Attr::AttrId& attrId) const {
    return _valueTable->GetGuid(attrId, Row());
}

const Util::Blob& Reader::GetBlob(const Attr::AttrId& attrId) const {
    return _valueTable->GetBlob(attrId, Row());
}

} // namespace Db
