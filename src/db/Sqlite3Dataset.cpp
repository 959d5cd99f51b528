/*
 * Builds a SELECT from the value table's columns and the filter set, lets a command fill the value
 * table with the rows, and hands commits on to the table. Queries and commits open with Connect
 * and end with Disconnect, so neither the binding nor the command is left over for the next call.
 * Within a query the order is fixed: compile against the value table, bind the filter's values,
 * execute.
 */
#include "db/Sqlite3Dataset.h"

#include "db/Column.h"
#include "db/Command.h"
#include "db/DbFactory.h"
#include "db/FilterSet.h"
#include "db/SqlIdentifier.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Sqlite3Dataset, "S3DS", Db::Dataset);

namespace {

constexpr int kSelectReserveBytes = 4096;

} // namespace

Sqlite3Dataset::Sqlite3Dataset() = default;

Sqlite3Dataset::~Sqlite3Dataset() {
    if (IsConnected()) {
        Sqlite3Dataset::Disconnect();
    }
    _command = nullptr;
}

bool Sqlite3Dataset::Connect() {
    Dataset::Connect();
    const ValueTable* valueTable = GetValueTable().Get();
    Table* table = GetTable().Get();
    for (int colIndex : valueTable->GetNewColumnIndices()) {
        const Attr::AttrId& attrId = valueTable->GetColumnAttrId(colIndex);
        // A column the table already has is skipped, so connecting again does not add it twice.
        // PerformQuery commits the added ones before it selects.
        if (!table->HasColumn(attrId)) {
            table->AddColumn(Column(attrId, Column::Default));
        }
    }
    return true;
}

void Sqlite3Dataset::Disconnect() {
    _command = nullptr;
    Dataset::Disconnect();
}

Util::String Sqlite3Dataset::BuildColumnList() const {
    const ValueTable* valueTable = GetValueTable().Get();
    Util::String list;
    list.Reserve(kSelectReserveBytes);
    if (valueTable->GetNumColumns() == 0) {
        list.Append("*");
        return list;
    }
    for (int c = 0; c < valueTable->GetNumColumns(); c++) {
        if (c > 0) {
            list.Append(",");
        }
        list.Append(SqlIdentifier::Quote(valueTable->GetColumnName(c)));
    }
    return list;
}

Util::String Sqlite3Dataset::BuildSelect() const {
    Util::String sql;
    sql.Reserve(kSelectReserveBytes);
    sql.Append("SELECT ");
    sql.Append(BuildColumnList());
    sql.Append(" FROM ");
    sql.Append(SqlIdentifier::Quote(GetTable()->GetName()));
    // WHERE with nothing after it would be a syntax error, so an empty filter tree leaves the
    // clause out and the SELECT covers all rows.
    if (GetFilterSet()->GetRoot().GetNumChildren() > 0) {
        sql.Append(" WHERE ");
        sql.Append(GetFilterSet()->AsSqlWhere());
    }
    return sql;
}

void Sqlite3Dataset::PerformQuery(bool appendRows) {
    Connect();
    ValueTable* valueTable = GetValueTable().Get();
    Table* table = GetTable().Get();
    FilterSet* filterSet = GetFilterSet().Get();
    if (!appendRows) {
        valueTable->Clear();
    }
    // The columns Connect has just added must be in the database before the SELECT names them.
    if (table->HasUncommittedColumns()) {
        table->CommitUncommittedColumns();
    }
    if (!_command.IsValid()) {
        _command = DbFactory::Instance()->CreateCommand();
    }
    // Here IsValid is asked of the command, not of the pointer as above. A dirty filter set also
    // needs a new statement, since its conditions may differ from the compiled ones.
    if (!_command->IsValid() || filterSet->IsDirty()) {
        const Util::String sql = BuildSelect();
        filterSet->SetDirty(false);
        if (!_command->Compile(table->GetDatabase(), sql, valueTable)) {
            CommandError(*_command,
                         "Sqlite3Dataset::PerformQuery: error compiling SQL statement:\n%s\nWith error:\n%s\n",
                         SqlForMessage(sql, _command->GetError()).AsCharPtr(), _command->GetError().AsCharPtr());
        }
    }
    // The same test as in BuildSelect: there are parameters to bind only if a WHERE clause was
    // written. Numbering starts at 0.
    if (filterSet->GetRoot().GetNumChildren() > 0) {
        filterSet->BindValuesToCommand(_command, 0);
    }
    if (!_command->Execute()) {
        CommandError(*_command,
                     "Sqlite3Dataset::PerformQuery: error executing SQL statement:\n%s\nWith error:\n%s\n",
                     SqlForMessage(_command->GetSqlText(), _command->GetError()).AsCharPtr(),
                     _command->GetError().AsCharPtr());
    }
    // Drops the command as well, so the next query creates and compiles a new one.
    Disconnect();
}

void Sqlite3Dataset::CommitChanges(bool resetModified) {
    Connect();
    GetTable()->CommitChanges(resetModified, true);
    Disconnect();
}

void Sqlite3Dataset::CommitDeletedRows() {
    Connect();
    GetTable()->CommitDeletedRows();
    Disconnect();
}

} // namespace Db
