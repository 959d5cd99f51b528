/*
 * Maps an engine table onto a stored SQLite table and writes the changed rows of a bound
 * ValueTable into it. Connect either creates the stored table or reads its columns and indexes
 * back, and sets up four empty row commands. CommitChanges first adds columns the stored table
 * lacks, then compiles the row commands it needs, and runs them for the new, modified and deleted
 * rows. The SQL of those commands follows the columns of the bound value table, so binding or
 * unbinding one clears them. Parameter order is a contract between the methods that build a
 * statement and the ones that bind its cells: change both together.
 */
#include "db/Sqlite3Table.h"

#include "attr/AttributeDefinition.h"
#include "attr/DbAttributes.h"
#include "db/Command.h"
#include "db/Database.h"
#include "db/DbFactory.h"
#include "db/SqlIdentifier.h"
#include "db/ValueTable.h"
#include "foundation/core/Debug.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

namespace Db {

CORVANE_IMPLEMENT_CLASS(Db::Sqlite3Table, "S3TB", Db::Table);

namespace {

// Room set aside before a statement is put together, so that a wide table's column list does not
// make the string grow again and again.
constexpr int kRowStatementReserveBytes = 4096;
constexpr int kDeleteStatementReserveBytes = 1024;

Util::String Quote(const Util::String& name) {
    return SqlIdentifier::Quote(name);
}

// Each type name starts with a space because BuildColumnDef appends it straight after the quoted
// column name. Bool shares INTEGER with Int, and the vector, matrix and guid types are stored as
// raw BLOBs. A null result means the type has no column form, which BuildColumnDef reports as an
// error.
const char* SqlType(Attr::ValueType valueType) {
    switch (valueType) {
    case Attr::ValueType::Int: return " INTEGER";
    case Attr::ValueType::Float: return " REAL";
    case Attr::ValueType::Bool: return " INTEGER";
    case Attr::ValueType::Float4: return " BLOB";
    case Attr::ValueType::String: return " TEXT";
    case Attr::ValueType::Matrix44: return " BLOB";
    case Attr::ValueType::Blob: return " BLOB";
    case Attr::ValueType::Guid: return " BLOB";
    default: return nullptr;
    }
}

// The row statements are the table's only way to write its rows, so one that
// does not compile, or a row that does not go in, is fatal.
void CompileRowCommand(Command* command, const Ptr<Database>& database, const Util::String& sql, const char* origin) {
    // Row statements give back no rows, so no value table is passed to receive any.
    if (!command->Compile(database, sql, nullptr)) {
        CommandError(*command, "%s: error compiling SQL statement:\n%s\nWith error:\n%s\n", origin,
                     SqlForMessage(sql, command->GetError()).AsCharPtr(), command->GetError().AsCharPtr());
    }
}

void ExecuteRowCommand(Command* command, int rowIndex, const char* origin) {
    if (!command->Execute()) {
        CommandError(*command, "%s: error in row '%d' for command '%s' with '%s'", origin, rowIndex,
                     SqlForMessage(command->GetSqlText(), command->GetError()).AsCharPtr(),
                     command->GetError().AsCharPtr());
    }
}

} // namespace

Sqlite3Table::Sqlite3Table() = default;

Sqlite3Table::~Sqlite3Table() {
    // The call names its class, so no virtual dispatch takes place in the destructor. The argument
    // is false: the stored table outlives this object.
    if (IsConnected()) {
        Sqlite3Table::Disconnect(false);
    }
    _insertMissingCommand = nullptr;
    _deleteCommand = nullptr;
    _updateCommand = nullptr;
    _insertCommand = nullptr;
}

// ---------------------------------------------------------------------------
// Schema

Util::String Sqlite3Table::BuildColumnDef(const Column& column) {
    const char* sqlType = SqlType(column.attrId.GetValueType());
    if (sqlType == nullptr) {
        Core::Error("Sqlite3Table::BuildColumnDef() Void Type!");
    }
    // A Guid key column named id becomes "id" BLOB PRIMARY KEY ON CONFLICT REPLACE, and a Float
    // column named mass becomes "mass" REAL.
    Util::String def = Quote(column.attrId.GetName());
    def.Append(sqlType);
    if (column.type == Column::Primary) {
        // With this clause an INSERT whose key is already stored removes the old row and puts the
        // new one in its place, instead of failing. Columns the INSERT does not name are then
        // lost, which is why CommitChanges has a separate path for partial rows.
        def.Append(" PRIMARY KEY ON CONFLICT REPLACE");
    }
    return def;
}

// For statements that run once: each call makes its own command, so the four kept row commands are
// not disturbed. The value table receives the result rows and is null for statements that have
// none.
bool Sqlite3Table::Run(const Util::String& sqlText, ValueTable* valueTable) const {
    Ptr<Command> command = DbFactory::Instance()->CreateCommand();
    return command->CompileAndExecute(GetDatabase(), sqlText, valueTable);
}

// For statements with a single "?" parameter. The value is bound and not pasted into the SQL, so a
// table name with quotes in it needs no escaping here.
bool Sqlite3Table::RunWithText(const Util::String& sqlText, const Util::String& value,
                               ValueTable* valueTable) const {
    Ptr<Command> command = DbFactory::Instance()->CreateCommand();
    if (!command->Compile(GetDatabase(), sqlText, valueTable)) {
        return false;
    }
    command->BindString(0, value);
    return command->Execute();
}

void Sqlite3Table::Connect(const Ptr<Database>& database, int32_t connectMode, bool ignoreUnknownColumns) {
    // The base class goes first, because the calls below already need GetDatabase() to run their
    // SQL.
    Table::Connect(database, connectMode, ignoreUnknownColumns);
    if (connectMode == CreateMode) {
        CreateTable();
    } else if (connectMode == ReadLayoutMode) {
        // This mode does not look whether the table exists. The modes handled below do, and create
        // it if it is missing.
        ReadTableLayout(ignoreUnknownColumns);
    } else if (TableExists()) {
        ReadTableLayout(ignoreUnknownColumns);
    } else {
        CreateTable();
    }
    // The commands start out without SQL. CommitChanges compiles each one when it is first needed,
    // since the text depends on the value table bound by then.
    DbFactory* factory = DbFactory::Instance();
    _insertCommand = factory->CreateCommand();
    _updateCommand = factory->CreateCommand();
    _deleteCommand = factory->CreateCommand();
    _insertMissingCommand = factory->CreateCommand();
}

void Sqlite3Table::Disconnect(bool dropTable) {
    // Dropping needs the database connection, so it has to come before the base class disconnects.
    if (dropTable) {
        DropTable();
    }
    _insertCommand = nullptr;
    _updateCommand = nullptr;
    _deleteCommand = nullptr;
    _insertMissingCommand = nullptr;
    // The keys describe rows in the table being left and would be wrong for one connected later.
    _storedNewKeys.Clear();
    Table::Disconnect(dropTable);
}

// EmptyIfLaidOutAs compares this text with the one SQLite stored when the table was made. Even a
// changed space or comma here makes it answer false for tables created with the former text.
Util::String Sqlite3Table::CreateTableStatement() const {
    Util::String sql("CREATE TABLE ");
    sql.Append(Quote(GetName()));
    sql.Append(" ( ");
    for (int i = 0; i < GetNumColumns(); i++) {
        sql.Append(BuildColumnDef(GetColumn(i)));
        if (i < GetNumColumns() - 1) {
            sql.Append(",");
        }
    }
    sql.Append(")");
    return sql;
}

void Sqlite3Table::CreateTable() {
    for (int i = 0; i < GetNumColumns(); i++) {
        // CREATE TABLE covers every column known now. Marking them committed keeps
        // CommitUncommittedColumns from adding them a second time.
        ColumnAt(i).committed = true;
    }
    Run(CreateTableStatement(), nullptr);
    // Indexes come in a second pass, as SQLite can only index a table that exists.
    for (int i = 0; i < GetNumColumns(); i++) {
        if (GetColumn(i).type == Column::Indexed) {
            CreateColumnIndex(GetColumn(i));
        }
    }
}

// The index name joins table and column, so column zone of table props gets the index props_zone.
// SQLite keeps index names unique over the whole database, not per table, so the table name has to
// be part of it. The text is also compared by EmptyIfLaidOutAs.
Util::String Sqlite3Table::ColumnIndexStatement(const Column& column) const {
    const Util::String& columnName = column.attrId.GetName();
    Util::String indexName = GetName();
    indexName.Append("_");
    indexName.Append(columnName);
    Util::String sql("CREATE INDEX ");
    sql.Append(Quote(indexName));
    sql.Append(" ON ");
    sql.Append(Quote(GetName()));
    sql.Append(" ( ");
    sql.Append(Quote(columnName));
    sql.Append(" )");
    return sql;
}

void Sqlite3Table::CreateColumnIndex(const Column& column) const {
    Run(ColumnIndexStatement(column), nullptr);
}

// Removes all rows but keeps the table, provided its layout is the one asked for. The cheap
// comparison of columns in memory runs first, then the one with the stored definitions. Any
// difference returns false before a row is touched, and columns are compared in order, so the same
// set in another order does not match.
bool Sqlite3Table::EmptyIfLaidOutAs(const Util::Array<Column>& columns) {
    if (!IsConnected() || _numSkippedColumns > 0 || columns.Size() != GetNumColumns()) {
        return false;
    }
    for (int i = 0; i < columns.Size(); i++) {
        const Column& column = GetColumn(i);
        if (!column.committed || column.attrId != columns[i].attrId || column.type != columns[i].type) {
            return false;
        }
    }
    // SQLite keeps the text of every definition as it ran: the texts this
    // table would run now, and nothing else on the table (no other index, no
    // trigger), mean a new table would be the same.
    Util::Array<Util::String> definitions;
    definitions.Append(CreateTableStatement());
    for (const Column& column : columns) {
        if (column.type == Column::Indexed) {
            definitions.Append(ColumnIndexStatement(column));
        }
    }
    Ptr<ValueTable> stored = DbFactory::Instance()->CreateValueTable();
    // The result is renamed to "name" so that it can be read through Attr::name. Indexes that
    // SQLite makes for its own constraints have a null "sql" and are left out, as no statement of
    // ours created them.
    if (!RunWithText("SELECT \"sql\" AS \"name\" FROM \"sqlite_master\" WHERE \"tbl_name\"=? AND \"sql\" IS NOT NULL",
                     GetName(), stored.Get()) ||
        stored->GetNumRows() != definitions.Size()) {
        return false;
    }
    for (int row = 0; row < stored->GetNumRows(); row++) {
        // The counts are equal already, so each stored text only has to be found among the
        // expected ones. A table with two indexed columns expects three texts: a trigger would
        // make it four and fail the count, while an index on another column would fail here.
        if (definitions.FindIndex(stored->GetString(Attr::name, row)) < 0) {
            return false;
        }
    }
    Util::String sql("DELETE FROM ");
    sql.Append(Quote(GetName()));
    if (!Run(sql, nullptr)) {
        return false;
    }
    // No row is stored any more, so no remembered key may let a later delete through.
    _storedNewKeys.Clear();
    return true;
}

void Sqlite3Table::ReadTableLayout(bool ignoreUnknownColumns) {
    DbFactory* factory = DbFactory::Instance();
    // The table-valued pragma takes the name as a bound value, and "pk > 0"
    // marks every column of a composite key (the pragma numbers them 1, 2, ...).
    Ptr<ValueTable> columns = factory->CreateValueTable();
    RunWithText("SELECT \"name\", \"pk\" > 0 AS \"pk\" FROM pragma_table_info(?)", GetName(), columns.Get());
    int skipped = 0;
    for (int row = 0; row < columns->GetNumRows(); row++) {
        const Util::String& columnName = columns->GetString(Attr::name, row);
        const Attr::AttributeDefinition* definition = Attr::AttributeDefinition::FindByName(columnName);
        if (definition == nullptr) {
            if (!ignoreUnknownColumns) {
                Core::Error("Sqlite3Table::ReadTableLayout(): invalid column '%s' in table '%s'!\n%s",
                            columnName.AsCharPtr(), GetName().AsCharPtr(), DatabasePlace(*GetDatabase()).AsCharPtr());
            }
            // Skipped columns are counted because they still hold stored data this table cannot
            // write. HoldsPartialRows uses the count to keep a new row from replacing a stored one
            // and wiping them.
            skipped++;
            continue;
        }
        const Attr::AttrId attrId(*definition);
        if (HasColumn(attrId)) {
            continue;
        }
        Column column(attrId, columns->GetBool(Attr::pk, row) ? Column::Primary : Column::Default);
        // The column was just read from the stored table, so it must not be added to it again.
        column.committed = true;
        AddColumn(column);
    }
    _numSkippedColumns = skipped;

    Ptr<ValueTable> indexes = factory->CreateValueTable();
    RunWithText("SELECT \"name\" FROM pragma_index_list(?)", GetName(), indexes.Get());
    for (int row = 0; row < indexes->GetNumRows(); row++) {
        const Util::String& indexName = indexes->GetString(Attr::name, row);
        // SQLite's own indexes of UNIQUE and PRIMARY KEY constraints.
        if (Util::String::MatchPattern(indexName, "sqlite_*")) {
            continue;
        }
        Ptr<ValueTable> indexColumns = factory->CreateValueTable();
        RunWithText("SELECT \"name\" FROM pragma_index_info(?)", indexName, indexColumns.Get());
        // Only an index over exactly one column can be expressed as a column type. Those made by
        // CreateMultiColumnIndex stay in the database but leave no mark on the columns here.
        if (indexColumns->GetNumRows() != 1) {
            continue;
        }
        const Attr::AttributeDefinition* definition =
            Attr::AttributeDefinition::FindByName(indexColumns->GetString(Attr::name, 0));
        if (definition == nullptr || !HasColumn(Attr::AttrId(*definition))) {
            continue;
        }
        Column& column = ColumnAt(GetColumnIndex(Attr::AttrId(*definition)));
        // A key column may have an index of its own as well. Turning it into Indexed would take it
        // out of the key, and updates and deletes could no longer find their rows by it.
        if (column.type != Column::Primary) {
            column.type = Column::Indexed;
        }
    }
}

bool Sqlite3Table::TableExists() const {
    Ptr<ValueTable> result = DbFactory::Instance()->CreateValueTable();
    RunWithText("SELECT name FROM sqlite_master WHERE type='table' AND name=?", GetName(), result.Get());
    return result->GetNumRows() > 0;
}

void Sqlite3Table::DropTable() {
    Util::String sql("DROP TABLE ");
    sql.Append(Quote(GetName()));
    Run(sql, nullptr);
}

// On a connected table the stored one is renamed too; otherwise only the name in memory changes.
void Sqlite3Table::SetName(const Util::String& name) {
    if (IsConnected()) {
        Util::String sql("ALTER TABLE ");
        sql.Append(Quote(GetName()));
        sql.Append(" RENAME TO ");
        sql.Append(Quote(name));
        Run(sql, nullptr);
    }
    // This comes last because the ALTER statement above still needs the old name from GetName().
    Table::SetName(name);
}

void Sqlite3Table::CommitUncommittedColumns() {
    for (int i = 0; i < GetNumColumns(); i++) {
        Column& column = ColumnAt(i);
        if (column.committed) {
            continue;
        }
        column.committed = true;
        // SQLite adds no PRIMARY KEY to a stored table. Without the column the
        // row statements that name it could not compile, so it is added as a
        // plain column and serves as the key of updates only.
        Column stored = column;
        if (stored.type == Column::Primary) {
            Core::Warning("Sqlite3Table::CommitUncommittedColumns(): key column '%s' added to table '%s' "
                          "as a plain column\n",
                          column.attrId.GetName().AsCharPtr(), GetName().AsCharPtr());
            // Only the copy changes. The column itself stays Primary, so ValueTableKeyColumns
            // still returns it and the WHERE clauses still use it.
            stored.type = Column::Default;
        }
        Util::String sql("ALTER TABLE ");
        sql.Append(Quote(GetName()));
        sql.Append(" ADD COLUMN ");
        sql.Append(BuildColumnDef(stored));
        Run(sql, nullptr);
        // The index can only be made once ALTER TABLE has added the column.
        if (column.type == Column::Indexed) {
            CreateColumnIndex(column);
        }
    }
}

// Builds the index name and the column list side by side: for table props with the attributes zone
// and kind, the index props_zone_kind covers "zone","kind". The order of the attributes matters,
// since SQLite searches a joint index from its first column on.
void Sqlite3Table::CreateMultiColumnIndex(const Util::Array<Attr::AttrId>& attrIds) {
    Util::String indexName = GetName();
    Util::String columns;
    for (int i = 0; i < attrIds.Size(); i++) {
        indexName.Append("_");
        indexName.Append(attrIds[i].GetName());
        if (i > 0) {
            columns.Append(",");
        }
        columns.Append(Quote(attrIds[i].GetName()));
    }
    Util::String sql("CREATE INDEX ");
    sql.Append(Quote(indexName));
    sql.Append(" ON ");
    sql.Append(Quote(GetName()));
    sql.Append(" ( ");
    sql.Append(columns);
    sql.Append(" ) ");
    Run(sql, nullptr);
}

void Sqlite3Table::ClearCommands() {
    // The commands exist only between Connect and Disconnect; before and after that the pointers
    // are null.
    if (!IsConnected()) {
        return;
    }
    _insertCommand->Clear();
    _updateCommand->Clear();
    _deleteCommand->Clear();
    _insertMissingCommand->Clear();
}

void Sqlite3Table::BindValueTable(const Ptr<ValueTable>& valueTable) {
    // Statements compiled for another value table may name other columns or have them in another
    // order. Once cleared, they are compiled again by the next commit that needs them.
    ClearCommands();
    Table::BindValueTable(valueTable);
}

void Sqlite3Table::UnbindValueTable() {
    Table::UnbindValueTable();
    ClearCommands();
}

// ---------------------------------------------------------------------------
// Row commits

Util::Array<int> Sqlite3Table::ValueTableKeyColumns() const {
    // Returns the key's columns as indexes into the value table, in the order of this table's
    // columns. If the table has name, id and zone with the last two as key, and the value table
    // has zone, id, the result is 1, 0. KeyCondition and BindKey both walk this array, so the
    // parameters match the clause.
    Util::Array<int> keyColumns;
    if (GetPrimaryColumnIndex() == -1) {
        return keyColumns;
    }
    const ValueTable* valueTable = GetValueTable().Get();
    for (int i = 0; i < GetNumColumns(); i++) {
        const Column& column = GetColumn(i);
        if (column.type != Column::Primary) {
            continue;
        }
        if (!valueTable->HasColumn(column.attrId)) {
            // It is the whole key or nothing: part of a key could match several stored rows.
            return Util::Array<int>();
        }
        keyColumns.Append(valueTable->GetColumnIndex(column.attrId));
    }
    return keyColumns;
}

// Tells whether the stored table has columns the value table does not supply. With five table
// columns of which the value table holds three, a replacing insert would lose the other two.
// Columns skipped by ReadTableLayout count as not supplied.
bool Sqlite3Table::HoldsPartialRows() const {
    const ValueTable* valueTable = GetValueTable().Get();
    int held = 0;
    for (int i = 0; i < GetNumColumns(); i++) {
        if (valueTable->HasColumn(GetColumn(i).attrId)) {
            held++;
        }
    }
    return held < GetNumColumns() || _numSkippedColumns > 0;
}

Util::String Sqlite3Table::ColumnList() const {
    const ValueTable* valueTable = GetValueTable().Get();
    Util::String list;
    for (int c = 0; c < valueTable->GetNumColumns(); c++) {
        if (c > 0) {
            list.Append(",");
        }
        list.Append(Quote(valueTable->GetColumnName(c)));
    }
    return list;
}

// Gives, for a key of id and zone, WHERE "id"=? AND "zone"=?. The array must not be empty, or a
// bare WHERE is left.
Util::String Sqlite3Table::KeyCondition(const Util::Array<int>& keyColumns) const {
    Util::String sql(" WHERE ");
    for (int k = 0; k < keyColumns.Size(); k++) {
        if (k > 0) {
            sql.Append(" AND ");
        }
        sql.Append(Quote(GetValueTable()->GetColumnName(keyColumns[k])));
        sql.Append("=?");
    }
    return sql;
}

// Columns are committed even if no value table is bound or no row changed. New rows go in by plain
// insert, or by update and then insert if merging is on, the key is complete and the rows are
// partial. With resetModified false the change records stay, and the keys of new rows are
// remembered for later deletes.
void Sqlite3Table::CommitChanges(bool resetModified, bool useTransaction) {
    if (!HasUncommittedColumns()) {
        if (!GetValueTable().IsValid() || !GetValueTable()->IsModified()) {
            return;
        }
    } else {
        CommitUncommittedColumns();
    }
    if (!GetValueTable().IsValid()) {
        return;
    }
    ValueTable* valueTable = GetValueTable().Get();
    const bool hasNewRows = !valueTable->GetNewRowIndices().IsEmpty();
    const bool hasDeletedRows = !valueTable->GetDeletedRowIndices().IsEmpty();
    const bool hasModifiedRows = valueTable->HasModifiedRows();
    const Util::Array<int> keyColumns = ValueTableKeyColumns();
    const bool hasKey = !keyColumns.IsEmpty();
    // Without the whole key an update would touch every row that shares the
    // part it has: such rows are plainly inserted.
    const bool upsert = hasNewRows && hasKey && MergesNewRows() && HoldsPartialRows();

    if (GetPrimaryColumnIndex() != -1 && !hasKey && hasDeletedRows) {
        // Without the key no row can be found; a crash would be worse.
        Core::Warning("Sqlite3Table::CommitChanges(): table '%s': the value table lacks a key column, "
                      "deleted rows are not written\n",
                      GetName().AsCharPtr());
    }

    // Statements are compiled before the transaction begins, and only the kinds this commit will
    // run. One left valid by an earlier commit is used again.
    if (hasNewRows) {
        if (upsert) {
            if (!_updateCommand->IsValid()) {
                CompileUpdateCommand();
            }
            if (!_insertMissingCommand->IsValid()) {
                CompileInsertMissingCommand();
            }
        } else if (!_insertCommand->IsValid()) {
            CompileInsertCommand();
        }
    }
    // Updates and deletes name their row by its key, so both depend on having it complete.
    if (hasKey) {
        if (hasModifiedRows && !_updateCommand->IsValid()) {
            CompileUpdateCommand();
        }
        if (hasDeletedRows && !_deleteCommand->IsValid()) {
            CompileDeleteCommand();
        }
    }

    if (useTransaction) {
        GetDatabase()->BeginTransaction();
    }
    if (hasNewRows) {
        if (upsert) {
            ExecuteUpsertCommands();
        } else {
            ExecuteInsertCommand();
        }
        // The rows stay on the new list although they are stored now. Their keys are noted so that
        // ExecuteDeleteCommand can tell them from rows that never reached the database.
        if (!resetModified && hasKey) {
            RememberStoredNewRows(keyColumns);
        }
    }
    if (hasKey) {
        if (hasModifiedRows) {
            ExecuteUpdateCommand();
        }
        if (hasDeletedRows) {
            ExecuteDeleteCommand();
        }
    }
    if (useTransaction && !GetDatabase()->EndTransaction()) {
        EndIfBusy(*GetDatabase());
        Core::Error("Sqlite3Table::CommitChanges(): can't commit table '%s' of '%s': %s\n", GetName().AsCharPtr(),
                    GetDatabase()->GetURI().AsString().AsCharPtr(), GetDatabase()->GetError().AsCharPtr());
    }
    // The Execute methods read the lists of new, modified and deleted rows, so these may only be
    // reset after all of them have run.
    if (resetModified) {
        valueTable->ResetModifiedState();
    }
}

// Writes the deletes alone, without opening a transaction of its own. New and modified rows keep
// their records for a later CommitChanges. The deleted list is emptied even when there is no key
// to delete by.
void Sqlite3Table::CommitDeletedRows() {
    if (!GetValueTable().IsValid()) {
        return;
    }
    ValueTable* valueTable = GetValueTable().Get();
    if (!ValueTableKeyColumns().IsEmpty() && !valueTable->GetDeletedRowIndices().IsEmpty()) {
        if (!_deleteCommand->IsValid()) {
            CompileDeleteCommand();
        }
        ExecuteDeleteCommand();
    }
    valueTable->ClearDeletedRows();
}

// Leaves the end of the statement to the caller. For columns id and mass, " VALUES (" gives INSERT
// INTO "props" ("id","mass") VALUES (?,? and the closing bracket is added by CompileInsertCommand.
// There is one parameter per value table column, in the order of ColumnList, so column c is
// parameter c.
Util::String Sqlite3Table::InsertStatement(const char* valuesClause) const {
    Util::String sql;
    sql.Reserve(kRowStatementReserveBytes);
    sql.Append("INSERT INTO ");
    sql.Append(Quote(GetName()));
    sql.Append(" (");
    sql.Append(ColumnList());
    sql.Append(")");
    sql.Append(valuesClause);
    for (int c = 0; c < GetValueTable()->GetNumColumns(); c++) {
        sql.Append(c > 0 ? ",?" : "?");
    }
    return sql;
}

void Sqlite3Table::CompileInsertCommand() {
    Util::String sql = InsertStatement(" VALUES (");
    sql.Append(")");
    CompileRowCommand(_insertCommand.Get(), GetDatabase(), sql, "Sqlite3Table::CompileInsertCommand");
}

// Builds an insert that adds its row only if the key is not stored yet: INSERT INTO "props"
// ("id","mass") SELECT ?,? WHERE NOT EXISTS (SELECT 1 FROM "props" WHERE "id"=?). The key is bound
// twice, once among the values and once more after them, here as parameters 0 and 2.
void Sqlite3Table::CompileInsertMissingCommand() {
    Util::String sql = InsertStatement(" SELECT ");
    sql.Append(" WHERE NOT EXISTS (SELECT 1 FROM ");
    sql.Append(Quote(GetName()));
    sql.Append(KeyCondition(ValueTableKeyColumns()));
    sql.Append(")");
    CompileRowCommand(_insertMissingCommand.Get(), GetDatabase(), sql, "Sqlite3Table::CompileInsertMissingCommand");
}

void Sqlite3Table::CompileUpdateCommand() {
    const ValueTable* valueTable = GetValueTable().Get();
    const Util::Array<int> keyColumns = ValueTableKeyColumns();
    // Only key columns: nothing to set.
    if (valueTable->GetNumColumns() == keyColumns.Size()) {
        // The command stays without SQL in this case. ExecuteUpdateCommand and
        // ExecuteUpsertCommands make the same size test, so neither runs it; keep the three tests
        // alike.
        return;
    }
    Util::String sql;
    sql.Reserve(kRowStatementReserveBytes);
    sql.Append("UPDATE ");
    sql.Append(Quote(GetName()));
    sql.Append(" SET ");
    bool first = true;
    for (int c = 0; c < valueTable->GetNumColumns(); c++) {
        if (keyColumns.FindIndex(c) != -1) {
            continue;
        }
        if (!first) {
            sql.Append(",");
        }
        first = false;
        sql.Append(Quote(valueTable->GetColumnName(c)));
        sql.Append("=?");
    }
    sql.Append(KeyCondition(keyColumns));
    CompileRowCommand(_updateCommand.Get(), GetDatabase(), sql, "Sqlite3Table::CompileUpdateCommand");
}

void Sqlite3Table::CompileDeleteCommand() {
    Util::String sql;
    sql.Reserve(kDeleteStatementReserveBytes);
    sql.Append("DELETE FROM ");
    sql.Append(Quote(GetName()));
    sql.Append(KeyCondition(ValueTableKeyColumns()));
    CompileRowCommand(_deleteCommand.Get(), GetDatabase(), sql, "Sqlite3Table::CompileDeleteCommand");
}

void Sqlite3Table::ExecuteInsertCommand() {
    const ValueTable* valueTable = GetValueTable().Get();
    // A copy: the list may not change under the loop.
    const Util::Array<int> rows = valueTable->GetNewRowIndices();
    for (int r : rows) {
        // A row added and deleted since the last reset is on both lists and must not be stored.
        if (valueTable->IsRowDeleted(r)) {
            continue;
        }
        for (int c = 0; c < valueTable->GetNumColumns(); c++) {
            BindCellToCommand(_insertCommand.Get(), c, c, r);
        }
        ExecuteRowCommand(_insertCommand.Get(), r, "Sqlite3Table::ExecuteInsertCommand()");
    }
}

// Binds in the order of the UPDATE text: first the SET values, then the key. For value columns id,
// mass, zone with id as key, mass is parameter 0, zone 1 and id 2, and the result is 3, the number
// of parameters bound.
int Sqlite3Table::BindRowExceptKey(Command* command, const Util::Array<int>& keyColumns, int rowIndex) const {
    int p = 0;
    for (int c = 0; c < GetValueTable()->GetNumColumns(); c++) {
        if (keyColumns.FindIndex(c) == -1) {
            BindCellToCommand(command, p++, c, rowIndex);
        }
    }
    BindKey(command, p, keyColumns, rowIndex);
    return p + keyColumns.Size();
}

void Sqlite3Table::BindKey(Command* command, int firstParam, const Util::Array<int>& keyColumns,
                           int rowIndex) const {
    for (int k = 0; k < keyColumns.Size(); k++) {
        BindCellToCommand(command, firstParam + k, keyColumns[k], rowIndex);
    }
}

// An UPDATE whose key matches no stored row succeeds and changes nothing, so such a row is not
// reported.
void Sqlite3Table::ExecuteUpdateCommand() {
    const ValueTable* valueTable = GetValueTable().Get();
    const Util::Array<int> keyColumns = ValueTableKeyColumns();
    if (valueTable->GetNumColumns() == keyColumns.Size()) {
        return;
    }
    const Util::Array<int> rows = valueTable->GetModifiedRowIndices();
    for (int r : rows) {
        BindRowExceptKey(_updateCommand.Get(), keyColumns, r);
        ExecuteRowCommand(_updateCommand.Get(), r, "Sqlite3Table::ExecuteUpdateCommand()");
    }
}

// Stores each new row without touching columns the value table does not have. If key 7 is stored,
// the update changes that row and the loop goes on; if key 9 is not, the update changes none and
// the insert adds it.
void Sqlite3Table::ExecuteUpsertCommands() {
    const ValueTable* valueTable = GetValueTable().Get();
    const int numColumns = valueTable->GetNumColumns();
    const Util::Array<int> keyColumns = ValueTableKeyColumns();
    const Util::Array<int> rows = valueTable->GetNewRowIndices();
    for (int r : rows) {
        if (valueTable->IsRowDeleted(r)) {
            continue;
        }
        // With key columns only there is nothing to update. The insert then decides alone, and
        // adds nothing if the key is already stored.
        if (numColumns > keyColumns.Size()) {
            BindRowExceptKey(_updateCommand.Get(), keyColumns, r);
            ExecuteRowCommand(_updateCommand.Get(), r, "Sqlite3Table::ExecuteUpsertCommands()");
            // The update found the stored row: the insert would find it too
            // and add nothing.
            if (_updateCommand->GetChangedRows() > 0) {
                continue;
            }
        }
        for (int c = 0; c < numColumns; c++) {
            BindCellToCommand(_insertMissingCommand.Get(), c, c, r);
        }
        // The key for the NOT EXISTS part follows the values, so its first parameter has the index
        // numColumns.
        BindKey(_insertMissingCommand.Get(), numColumns, keyColumns, r);
        ExecuteRowCommand(_insertMissingCommand.Get(), r, "Sqlite3Table::ExecuteUpsertCommands()");
    }
}

void Sqlite3Table::ExecuteDeleteCommand() {
    const ValueTable* valueTable = GetValueTable().Get();
    const Util::Array<int> keyColumns = ValueTableKeyColumns();
    // Rows still on the new list were never stored, unless a commit that kept
    // the change records stored them: the key of a row never stored may
    // belong to an unrelated stored row, which must stay.
    Util::Array<unsigned char> isNew;
    isNew.Reserve(valueTable->GetNumRows());
    for (int r = 0; r < valueTable->GetNumRows(); r++) {
        isNew.Append(0);
    }
    // One flag per row answers whether a row is new without searching the new list again for every
    // deleted row.
    for (int r : valueTable->GetNewRowIndices()) {
        isNew[r] = 1;
    }
    const Util::Array<int> rows = valueTable->GetDeletedRowIndices();
    for (int r : rows) {
        if (isNew[r]) {
            // The key text is only built if some key is remembered at all, which spares the work
            // for commits that reset their records.
            const int stored = _storedNewKeys.IsEmpty() ? -1 : _storedNewKeys.FindIndex(KeyText(keyColumns, r));
            if (stored == -1) {
                continue;
            }
            // A remembered key pays for one delete. Once its stored row is gone, another new row
            // with the same key counts as never stored again.
            _storedNewKeys.EraseAtIndex(stored);
        }
        BindKey(_deleteCommand.Get(), 0, keyColumns, r);
        ExecuteRowCommand(_deleteCommand.Get(), r, "Sqlite3Table::ExecuteDeleteCommand()");
    }
}

void Sqlite3Table::RememberStoredNewRows(const Util::Array<int>& keyColumns) {
    const ValueTable* valueTable = GetValueTable().Get();
    for (int r : valueTable->GetNewRowIndices()) {
        if (!valueTable->IsRowDeleted(r)) {
            const Util::String key = KeyText(keyColumns, r);
            // New rows that stay on the list come through here at every commit that keeps the
            // records, so their key may be there already.
            if (!_storedNewKeys.Contains(key)) {
                _storedNewKeys.Add(key, true);
            }
        }
    }
}

// The text serves as lookup key in _storedNewKeys. Without lengths the keys ab, c and a, bc would
// both read abc; with them they become 2:ab1:c and 1:a2:bc. A single part cannot be confused this
// way and is used as it is.
Util::String Sqlite3Table::KeyText(const Util::Array<int>& keyColumns, int rowIndex) const {
    if (keyColumns.Size() == 1) {
        return CellText(keyColumns[0], rowIndex);
    }
    // Each part with its length first, so that no two keys join to one text.
    Util::String text;
    for (int keyColumn : keyColumns) {
        const Util::String part = CellText(keyColumn, rowIndex);
        Util::String length;
        length.Format("%d:", part.Length());
        text.Append(length);
        text.Append(part);
    }
    return text;
}

// Gives equal values of one column the same text. Numbers are compared by their bytes and not by a
// printed form, so no digits of a float are rounded away. An empty blob gives an empty text, as
// the loop below does not run.
Util::String Sqlite3Table::CellText(int colIndex, int rowIndex) const {
    const ValueTable* valueTable = GetValueTable().Get();
    const Attr::ValueType valueType = valueTable->GetColumnValueType(colIndex);
    if (valueType == Attr::ValueType::String) {
        return valueTable->GetString(colIndex, rowIndex);
    }
    if (valueType == Attr::ValueType::Guid) {
        return valueTable->GetGuid(colIndex, rowIndex).AsString();
    }
    // The other types by their bytes, written as hex.
    const unsigned char* bytes = nullptr;
    int size = 0;
    if (valueType == Attr::ValueType::Blob) {
        const Util::Blob& blob = valueTable->GetBlob(colIndex, rowIndex);
        bytes = static_cast<const unsigned char*>(blob.GetPtr());
        size = blob.Size();
    } else {
        bytes = static_cast<const unsigned char*>(valueTable->GetValuePtr(colIndex, rowIndex));
        size = ValueTable::GetValueTypeSize(valueType);
    }
    static const char kHexDigits[] = "0123456789abcdef";
    Util::String text;
    text.Reserve(2 * size);
    for (int i = 0; i < size; i++) {
        // The high four bits come first: the byte 0x2f gives 2 and 15, hence "2f". The bytes are
        // unsigned, so the shift cannot yield a negative index, and the trailing 0 ends the pair
        // as a C string.
        const char pair[3] = {kHexDigits[bytes[i] >> 4], kHexDigits[bytes[i] & 15], 0};
        text.Append(pair);
    }
    return text;
}

// The value table's column type picks the matching getter and bind call, as cells are stored by
// type. A new value type needs a case here and one in SqlType, or its columns can be neither
// created nor written.
void Sqlite3Table::BindCellToCommand(Command* command, int paramIndex, int colIndex, int rowIndex) const {
    const ValueTable* valueTable = GetValueTable().Get();
    switch (valueTable->GetColumnValueType(colIndex)) {
    case Attr::ValueType::Int: command->BindInt(paramIndex, valueTable->GetInt(colIndex, rowIndex)); break;
    case Attr::ValueType::Float: command->BindFloat(paramIndex, valueTable->GetFloat(colIndex, rowIndex)); break;
    case Attr::ValueType::Bool: command->BindBool(paramIndex, valueTable->GetBool(colIndex, rowIndex)); break;
    case Attr::ValueType::Float4: command->BindFloat4(paramIndex, valueTable->GetFloat4(colIndex, rowIndex)); break;
    case Attr::ValueType::String: command->BindString(paramIndex, valueTable->GetString(colIndex, rowIndex)); break;
    case Attr::ValueType::Matrix44:
        command->BindMatrix44(paramIndex, valueTable->GetMatrix44(colIndex, rowIndex));
        break;
    case Attr::ValueType::Blob: command->BindBlob(paramIndex, valueTable->GetBlob(colIndex, rowIndex)); break;
    case Attr::ValueType::Guid: command->BindGuid(paramIndex, valueTable->GetGuid(colIndex, rowIndex)); break;
    default: Core::Error("Sqlite3Table::BindCellToCommand(): invalid attribute value type!"); break;
    }
}

} // namespace Db
