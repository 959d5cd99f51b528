/*
 * Pairs a table with a value table and a filter set taken from the thread's factory. SetTable must
 * come before AddAllTableColumns, Connect and Disconnect, which use the table unchecked. Queries
 * and commits are left to a subclass.
 */
#include "db/Dataset.h"

#include "db/DbFactory.h"
#include "db/FilterSet.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Dataset, "DTST", Core::RefCounted);

Dataset::Dataset() {
    DbFactory* factory = DbFactory::Instance();
    if (factory == nullptr) {
        Core::Error("Db::Dataset::Dataset(): no database factory on this thread!");
    }
    // The base factory's CreateFilterSet is fatal, so a dataset needs a factory that overrides it.
    _filterSet = factory->CreateFilterSet();
    _valueTable = factory->CreateValueTable();
}

Dataset::~Dataset() = default;

void Dataset::AddAllTableColumns() {
    for (const Column& column : _table->GetColumns()) {
        // A column that AddColumn put in earlier is skipped here and so stays tracked as new.
        if (!_valueTable->HasColumn(column.attrId)) {
            _valueTable->AddColumn(column.attrId, false);
        }
    }
}

void Dataset::PerformQuery(bool) {
    Core::Error("Db::Dataset::PerformQuery() called!");
}

void Dataset::CommitChanges(bool) {
    Core::Error("Db::Dataset::CommitChanges() called!");
}

void Dataset::CommitDeletedRows() {
    Core::Error("Db::Dataset::CommitDeletedRows() called!");
}

void Dataset::SetTable(const Ptr<Table>& table) {
    _table = table;
}

bool Dataset::Connect() {
    _table->BindValueTable(_valueTable);
    _isConnected = true;
    return true;
}

void Dataset::Disconnect() {
    _table->UnbindValueTable();
    _isConnected = false;
}

void Dataset::AddColumn(const Attr::AttrId& attrId) {
    if (!_valueTable->HasColumn(attrId)) {
        _valueTable->AddColumn(attrId, true);
    }
}

} // namespace Db
