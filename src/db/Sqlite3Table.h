#pragma once

#include "db/Column.h"
#include "db/Table.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Db {

class Command;

// A table stored in an SQLite database. Connecting creates the stored table
// from the column list or reads the stored layout into it; the table renames
// and drops the stored table, adds columns and indexes, and writes the
// changes of the bound value table through statements it prepares once and
// reuses until another value table is bound.
//
// Column types follow the attribute's value type: Int and Bool INTEGER,
// Float REAL, String TEXT, Float4, Matrix44, Blob and Guid BLOB; a Primary
// column is " PRIMARY KEY ON CONFLICT REPLACE", so inserting a stored key
// replaces the stored row. Every table, column and index name is quoted and
// every value bound, so names read from a file never become SQL.
//
// Schema statements that SQLite refuses (name taken, column exists) are not
// reported; lookups that fail count as empty. Row commits that fail are fatal.
// One thread, no lock.
class Sqlite3Table : public Table {
    CORVANE_DECLARE_CLASS(Db::Sqlite3Table);

public:
    Sqlite3Table();

    // Renames the stored table too when connected.
    void SetName(const Util::String& name) override;
    // One index over the columns, named table "_" column "_" column...; it is
    // not recorded in the column list.
    void CreateMultiColumnIndex(const Util::Array<Attr::AttrId>& attrIds) override;
    // Writes uncommitted columns, then the bound value table's new, modified
    // and deleted rows, optionally in one transaction. Rows are found by
    // every column of the key. While the table merges new rows (the writer's
    // commits), new rows of a value table that holds the whole key but not
    // every stored column are upserted (update by key, insert when the key is
    // not stored), so the columns the value table lacks keep their values.
    void CommitChanges(bool resetModified, bool useTransaction) override;
    // ALTER TABLE ... ADD COLUMN for each uncommitted column, in list order.
    void CommitUncommittedColumns() override;
    // Deletes the bound value table's deleted rows by key, no transaction.
    void CommitDeletedRows() override;
    // Mode 0 creates the stored table, 1 reads its layout, any other reads it
    // when stored and creates it otherwise. A stored column that names no
    // attribute is fatal unless ignoreUnknownColumns, which skips it.
    void Connect(const Ptr<Database>& database, int32_t connectMode, bool ignoreUnknownColumns) override;
    void Disconnect(bool dropTable) override;
    void BindValueTable(const Ptr<ValueTable>& valueTable) override;
    void UnbindValueTable() override;

    // Empties the stored table when it is laid out exactly as one created
    // with these columns (same definitions, indexes and nothing more), so a
    // replacement needs no schema change, which would expire every statement
    // the database has compiled. False, with nothing done, otherwise.
    bool EmptyIfLaidOutAs(const Util::Array<Column>& columns) override;

    bool TableExists() const;
    // The definition of a column in CREATE TABLE and ADD COLUMN; a Void
    // attribute is fatal.
    static Util::String BuildColumnDef(const Column& column);

protected:
    ~Sqlite3Table() override;

private:
    // The statements CreateTable runs for the column list.
    Util::String CreateTableStatement() const;
    Util::String ColumnIndexStatement(const Column& column) const;
    void CreateTable();
    void ReadTableLayout(bool ignoreUnknownColumns);
    void DropTable();
    void CreateColumnIndex(const Column& column) const;
    // Runs one statement on a fresh command; rows, if any, go to valueTable.
    bool Run(const Util::String& sqlText, ValueTable* valueTable) const;
    // Runs a one-parameter query with the text bound at 0.
    bool RunWithText(const Util::String& sqlText, const Util::String& value, ValueTable* valueTable) const;
    void ClearCommands();

    // The value-table columns of every Primary column, in table order; empty
    // when the table has no Primary column or the value table lacks one of
    // them, since then no statement can single out one stored row.
    Util::Array<int> ValueTableKeyColumns() const;
    // The value table lacks stored columns (known or skipped ones), so a
    // plain insert, which replaces a stored row whole, would wipe them.
    bool HoldsPartialRows() const;
    // " WHERE " and "k=?" for each key column, joined by " AND ".
    Util::String KeyCondition(const Util::Array<int>& keyColumns) const;
    Util::String ColumnList() const;
    // "INSERT INTO <table> (<columns>)", the clause, then a "?" for each
    // value-table column: how both the insert and the upsert's insert begin.
    Util::String InsertStatement(const char* valuesClause) const;

    void CompileInsertCommand();
    void CompileUpdateCommand();
    void CompileDeleteCommand();
    void CompileInsertMissingCommand();
    void ExecuteInsertCommand();
    void ExecuteUpdateCommand();
    void ExecuteDeleteCommand();
    void ExecuteUpsertCommands();
    void BindCellToCommand(Command* command, int paramIndex, int colIndex, int rowIndex) const;
    // The non-key cells in order, then the key cells; returns the next parameter.
    int BindRowExceptKey(Command* command, const Util::Array<int>& keyColumns, int rowIndex) const;
    void BindKey(Command* command, int firstParam, const Util::Array<int>& keyColumns, int rowIndex) const;
    // The key cells as text; one column holds one type, so equal texts are equal keys.
    Util::String KeyText(const Util::Array<int>& keyColumns, int rowIndex) const;
    Util::String CellText(int colIndex, int rowIndex) const;
    void RememberStoredNewRows(const Util::Array<int>& keyColumns);

    Ptr<Command> _insertCommand;
    Ptr<Command> _updateCommand;
    Ptr<Command> _deleteCommand;
    // The insert half of the upsert: inserts the row unless its key is stored.
    Ptr<Command> _insertMissingCommand;
    // Stored columns the layout left out because they name no attribute.
    int _numSkippedColumns = 0;
    // Keys of rows a commit stored while keeping the change records: those
    // rows stay on the new-row list, yet deleting one must delete it.
    Util::Dictionary<Util::String, bool> _storedNewKeys;
};

} // namespace Db
