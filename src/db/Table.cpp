/*
 * Holds the in-memory side of a table: name, columns, connection and bound value table. Several
 * virtual methods only record state or do nothing, so a subclass that stores data overrides them.
 * The two separate commit steps raise an error here instead, so a call that reaches the base class
 * does not pass unnoticed.
 */
#include "db/Table.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbFactory.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Table, "TABL", Core::RefCounted);

Table::Table() : _columnsByName(kNameBuckets) {}

Table::~Table() {
    // The derived part is already gone in this destructor, so only the base state is reset; a
    // subclass must do its own disconnecting earlier.
    if (_isConnected) {
        Table::Disconnect(false);
    }
}

void Table::SetName(const Util::String& name) {
    _name = name;
}

void Table::CreateMultiColumnIndex(const Util::Array<Attr::AttrId>&) {}

Ptr<Dataset> Table::CreateDataset() {
    Ptr<Dataset> dataset = DbFactory::Instance()->CreateDataset();
    dataset->SetTable(Ptr<Table>(this));
    return dataset;
}

void Table::CommitChanges(bool, bool) {}

void Table::CommitUncommittedColumns() {
    Core::Error("Db::Table::CommitUncommittedColumns() called!");
}

void Table::CommitDeletedRows() {
    Core::Error("Db::Table::CommitDeletedRows() called!");
}

void Table::Connect(const Ptr<Database>& database, int32_t, bool) {
    _database = database;
    _isConnected = true;
}

void Table::Disconnect(bool) {
    _database = nullptr;
    _isConnected = false;
}

void Table::BindValueTable(const Ptr<ValueTable>& valueTable) {
    _valueTable = valueTable;
}

void Table::UnbindValueTable() {
    _valueTable = nullptr;
}

bool Table::EmptyIfLaidOutAs(const Util::Array<Column>&) {
    return false;
}

void Table::AddColumn(const Column& column) {
    _columns.Append(column);
    // The three lookups store positions, not pointers, so they stay valid when the array grows.
    const int index = _columns.Size() - 1;
    _columnsByName.Add(column.attrId.GetName(), index);
    _columnsByFourCC.Add(column.attrId.GetFourCC(), index);
    _columnsByAttrId.Add(column.attrId, index);
    if (column.type == Column::Primary) {
        _primaryColumnIndex = index;
    }
}

bool Table::HasUncommittedColumns() const {
    if (_columns.IsEmpty()) {
        return false;
    }
    return !_columns.Back().committed;
}

} // namespace Db
