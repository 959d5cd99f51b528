/*
 * Checks how a table writes the changes of a bound value table to SQLite, both by the SQL it runs
 * and by the rows a separate connection reads back. MakeTable sets up the stored table and a value
 * table with the same columns. Tests then edit rows through _values, and Commit binds, writes and
 * unbinds. Committing with resetModified false keeps the change records, so a later commit treats
 * the same rows as new again. Failing commits end the process with exit code 3, so they run as
 * death tests.
 */
#include "db/Sqlite3Table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attr/AttributeDefinition.h"
#include "db/Column.h"
#include "db/Command.h"
#include "db/Db2Attributes.h"
#include "db/Db2Support.h"
#include "db/ValueTable.h"

namespace {

using Db::Column;
using Db::Table;
using Db::ValueTable;
using namespace Db2Test;

// A stored table and a value table bound to it, with the statements the
// engine runs listed.
class Sqlite3TableCommitTest : public Db2Fixture {
protected:
    void MakeTable(const std::vector<Column>& columns) {
        _db = Open("commit.db4");
        _table = _factory->CreateTable();
        _table->SetName("Items");
        for (const Column& column : columns) {
            _table->AddColumn(column);
        }
        // Columns added before this call belong to the table as it is first stored; one added
        // later has to be brought in by a commit, as NewColumnIsAddedBeforeAnyRow does.
        _db->AddTable(_table);
        _values = ValueTable::Create();
        for (const Column& column : columns) {
            _values->AddColumn(column.attrId, false);
        }
        // Attached last, so that the statements that set the table up are not in the log.
        _log.Attach(_db);
    }
    // Returns the row's index in the value table, which later calls need, and not its key. The
    // name is ignored when there is no DxName column, so tests with only a key may pass nullptr.
    int AddRow(int id, const char* name) {
        const int row = _values->AddRow();
        _values->SetInt(DxId, row, id);
        if (_values->HasColumn(DxName)) {
            _values->SetString(DxName, row, name);
        }
        return row;
    }
    void Commit(bool resetModified = true, bool useTransaction = true) {
        // Bound only for the length of the commit, which lets a test put another value table into
        // _values between two commits.
        _table->BindValueTable(_values);
        _table->CommitChanges(resetModified, useTransaction);
        _table->UnbindValueTable();
    }
    std::vector<std::string> Stored(const char* columns = "DxId, DxName") {
        // A connection of its own, so it sees only what has been committed. Cells are joined with
        // '|', and a NULL shows as '-'.
        RawDb raw(Path("commit.db4"));
        return raw.Rows(std::string("SELECT ") + columns + " FROM Items ORDER BY rowid");
    }

    Ptr<Db::Database> _db;
    Ptr<Table> _table;
    Ptr<ValueTable> _values;
    StatementLog _log;
};

TEST_F(Sqlite3TableCommitTest, InsertUpdateAndDeleteStatements) {
    MakeTable({Column(DxId, Column::Primary), Column(DxName, Column::Default), Column(DxCount, Column::Default)});
    AddRow(1, "one");
    AddRow(2, "two");
    AddRow(3, "three");
    Commit();
    _values->SetString(DxName, 0, "uno");
    _values->DeleteRow(1);
    Commit();
    // The update sets every column but the key, although only DxName was changed in row 0. Within
    // the commit the update runs before the delete.
    EXPECT_EQ(_log.statements,
              std::vector<std::string>({
                  "BEGIN DEFERRED",
                  "INSERT INTO \"Items\" (\"DxId\",\"DxName\",\"DxCount\") VALUES (?,?,?)",
                  "INSERT INTO \"Items\" (\"DxId\",\"DxName\",\"DxCount\") VALUES (?,?,?)",
                  "INSERT INTO \"Items\" (\"DxId\",\"DxName\",\"DxCount\") VALUES (?,?,?)",
                  "COMMIT",
                  "BEGIN DEFERRED",
                  "UPDATE \"Items\" SET \"DxName\"=?,\"DxCount\"=? WHERE \"DxId\"=?",
                  "DELETE FROM \"Items\" WHERE \"DxId\"=?",
                  "COMMIT",
              }));
    EXPECT_EQ(Stored(), std::vector<std::string>({"1|uno", "3|three"}));
    EXPECT_FALSE(_values->IsModified());

    // Nothing changed: a second commit writes nothing.
    _log.statements.clear();
    Commit();
    // Not even BEGIN and COMMIT are run when there is nothing to write.
    EXPECT_TRUE(_log.statements.empty());
}

TEST_F(Sqlite3TableCommitTest, PrimaryColumnLastEndsTheSetList) {
    // With the key last, the SET list has to end at the column before it, with no comma left over
    // in front of WHERE.
    MakeTable({Column(DxName, Column::Default), Column(DxCount, Column::Default), Column(DxId, Column::Primary)});
    AddRow(4, "four");
    Commit();
    _values->SetInt(DxCount, 0, 9);
    Commit(true, false);
    EXPECT_EQ(_log.Starting("UPDATE"),
              std::vector<std::string>({"UPDATE \"Items\" SET \"DxName\"=?,\"DxCount\"=? WHERE \"DxId\"=?"}));
    EXPECT_EQ(Stored("DxId, DxName, DxCount"), std::vector<std::string>({"4|four|9"}));
}

TEST_F(Sqlite3TableCommitTest, RowAddedAndDeletedBeforeCommitTouchesNoStoredRow) {
    MakeTable({Column(DxId, Column::Primary), Column(DxName, Column::Default)});
    AddRow(7, "stored");
    Commit();
    // A fresh value table whose second row reuses key 7 and is dropped again.
    _values = ValueTable::Create();
    _values->AddColumn(DxId, false);
    _values->AddColumn(DxName, false);
    AddRow(1, "a");
    // Key 7 belongs to a stored row that this value table has never written.
    const int dropped = AddRow(7, "never stored");
    AddRow(2, "b");
    _values->DeleteRow(dropped);
    _log.statements.clear();
    Commit();
    EXPECT_EQ(_log.Starting("INSERT").size(), 2u);
    // A DELETE for the dropped row would go by its key and take the stored row 7 with it. A row
    // that was never written needs no statement at all.
    EXPECT_TRUE(_log.Starting("DELETE").empty());
    EXPECT_EQ(Stored(), std::vector<std::string>({"1|a", "2|b", "7|stored"}));
}

// Commits that keep the change records (as the category manager's saves do)
// leave stored rows on the new-row list: deleting one later still deletes it.
TEST_F(Sqlite3TableCommitTest, StoredRowStillListedAsNewIsDeleted) {
    MakeTable({Column(DxId, Column::Primary), Column(DxName, Column::Default)});
    AddRow(1, "one");
    AddRow(2, "two");
    AddRow(3, "three");
    Commit(false);
    _values->DeleteRow(0);
    _table->BindValueTable(_values);
    // The first deletion goes through CommitDeletedRows alone and the second through a full
    // commit, so both ways are covered. Row 2 is still listed as new in the second commit and is
    // written again; its key keeps it from being stored twice.
    _table->CommitDeletedRows();
    _table->UnbindValueTable();
    _values->DeleteRow(1);
    Commit(false);
    EXPECT_EQ(Stored(), std::vector<std::string>({"3|three"}));
}

TEST_F(Sqlite3TableCommitTest, TableWithoutPrimaryWritesNewRowsOnly) {
    MakeTable({Column(DxId, Column::Default), Column(DxName, Column::Default)});
    AddRow(1, "one");
    AddRow(2, "two");
    Commit();
    // With no primary column there is no key for a WHERE clause, so neither this change nor the
    // deletion below can reach the stored rows. Only the new third row is written.
    _values->SetString(DxName, 0, "changed");
    _values->DeleteRow(1);
    AddRow(3, "three");
    Commit();
    EXPECT_TRUE(_log.Starting("UPDATE").empty());
    EXPECT_TRUE(_log.Starting("DELETE").empty());
    EXPECT_EQ(Stored(), std::vector<std::string>({"1|one", "2|two", "3|three"}));
    // The change records are cleared even though the edit and the deletion were never stored.
    EXPECT_FALSE(_values->IsModified());

    // Only a deleted row: the commit writes nothing, CommitDeletedRows
    // writes nothing but empties the list.
    _values->DeleteRow(0);
    _log.statements.clear();
    _table->BindValueTable(_values);
    _table->CommitDeletedRows();
    _table->UnbindValueTable();
    EXPECT_TRUE(_log.statements.empty());
    EXPECT_TRUE(_values->GetDeletedRowIndices().IsEmpty());
    // Emptying the list does not bring the row back: it stays marked as deleted in the value
    // table.
    EXPECT_TRUE(_values->IsRowDeleted(0));
}

TEST_F(Sqlite3TableCommitTest, OnlyThePrimaryColumnNeverUpdates) {
    MakeTable({Column(DxId, Column::Primary)});
    AddRow(1, nullptr);
    Commit();
    // The key is the only column, so an UPDATE would have nothing to set. The new key 5 is not
    // stored, and the file keeps 1.
    _values->SetInt(DxId, 0, 5);
    Commit();
    EXPECT_TRUE(_log.Starting("UPDATE").empty());
    EXPECT_EQ(Stored("DxId"), std::vector<std::string>({"1"}));
}

TEST_F(Sqlite3TableCommitTest, CommitsWithoutResetWriteAgain) {
    MakeTable({Column(DxId, Column::Primary), Column(DxName, Column::Default)});
    AddRow(1, "one");
    Commit(false);
    _values->SetString(DxName, 0, "again");
    // The first commit left row 0 listed as new, so the changed name goes out as an INSERT and not
    // as an UPDATE.
    Commit(false);
    // The second INSERT of key 1 replaced the first row.
    EXPECT_EQ(_log.Starting("INSERT").size(), 2u);
    EXPECT_EQ(Stored(), std::vector<std::string>({"1|again"}));
}

TEST_F(Sqlite3TableCommitTest, BoolCellHoldingFiveIsStoredAsOne) {
    MakeTable({Column(DxId, Column::Primary), Column(DxBool, Column::Default)});
    const int row = AddRow(1, nullptr);
    const int32_t five = 5;
    // Copies the raw integer into the cell, past the typed setters, so the cell holds a value that
    // is neither 0 nor 1. The commit has to turn it into 1.
    std::memcpy(_values->GetValuePtr(_values->GetColumnIndex(DxBool), row), &five, sizeof(five));
    Commit();
    EXPECT_EQ(Stored("DxBool"), std::vector<std::string>({"1"}));
}

TEST_F(Sqlite3TableCommitTest, NewColumnIsAddedBeforeAnyRow) {
    MakeTable({Column(DxId, Column::Primary)});
    // Added after the table was stored, so the file does not have this column yet.
    _table->AddColumn(Column(DxName, Column::Default));
    _values->AddColumn(DxName, false);
    AddRow(1, "one");
    Commit(true, false);
    // The ALTER has to come first, because an INSERT naming DxName cannot compile before the
    // column exists. There is no BEGIN, as the commit was asked to run without a transaction.
    EXPECT_EQ(_log.statements, std::vector<std::string>({
                                   "ALTER TABLE \"Items\" ADD COLUMN \"DxName\" TEXT",
                                   "INSERT INTO \"Items\" (\"DxId\",\"DxName\") VALUES (?,?)",
                               }));
    EXPECT_EQ(Stored(), std::vector<std::string>({"1|one"}));
}

TEST_F(Sqlite3TableCommitTest, PartialRowsKeepTheOtherStoredColumns) {
    MakeTable({Column(DxId, Column::Primary), Column(DxName, Column::Default), Column(DxCount, Column::Default)});
    AddRow(1, "one");
    _values->SetInt(DxCount, 0, 10);
    AddRow(2, "two");
    _values->SetInt(DxCount, 1, 20);
    Commit();

    // Rows holding only the key and DxCount: key 2 is stored, key 3 is new.
    // The stored key takes its update alone; the new one is inserted only
    // where the update found nothing.
    _values = ValueTable::Create();
    _values->AddColumn(DxId, false);
    _values->AddColumn(DxCount, false);
    const int stored = _values->AddRow();
    _values->SetInt(DxId, stored, 2);
    _values->SetInt(DxCount, stored, 21);
    const int added = _values->AddRow();
    _values->SetInt(DxId, added, 3);
    _values->SetInt(DxCount, added, 30);
    _log.statements.clear();
    // Without merging, a new row goes out as a plain INSERT, and for key 2 that would replace the
    // stored row and lose its name.
    _table->SetMergeNewRows(true);  // as the writer commits
    Commit();
    // The first UPDATE finds key 2 and is enough. The second finds no key 3, so the guarded INSERT
    // follows for that row only.
    EXPECT_EQ(_log.statements,
              std::vector<std::string>({
                  "BEGIN DEFERRED",
                  "UPDATE \"Items\" SET \"DxCount\"=? WHERE \"DxId\"=?",
                  "UPDATE \"Items\" SET \"DxCount\"=? WHERE \"DxId\"=?",
                  "INSERT INTO \"Items\" (\"DxId\",\"DxCount\") SELECT ?,? WHERE NOT EXISTS "
                  "(SELECT 1 FROM \"Items\" WHERE \"DxId\"=?)",
                  "COMMIT",
              }));
    // Key 2 keeps "two" beside its new count of 21. Key 3 never had a name, so that cell is NULL.
    EXPECT_EQ(Stored("DxId, DxName, DxCount"), std::vector<std::string>({"1|one|10", "2|two|21", "3|-|30"}));
}

TEST_F(Sqlite3TableCommitTest, FailuresAreFatalWithTheStatement) {
    MakeTable({Column(DxId, Column::Primary), Column(DxName, Column::Default)});
    // A value-table column the stored table lacks cannot compile.
    _values->AddColumn(DxCount, false);
    AddRow(1, "one");
    _table->BindValueTable(_values);
    // The commit runs in a child process, which is the one that exits. The parent's table
    // therefore stays bound and is unbound below. The message is a regular expression, hence the
    // escaped brackets and question marks.
    EXPECT_EXIT(_table->CommitChanges(true, false), ::testing::ExitedWithCode(3),
                "Sqlite3Table::CompileInsertCommand: error compiling SQL statement:\n"
                "INSERT INTO \"Items\" \\(\"DxId\",\"DxName\",\"DxCount\"\\) VALUES \\(\\?,\\?,\\?\\)\nWith error:\n"
                ".*DxCount");
    _table->UnbindValueTable();
}

TEST_F(Sqlite3TableCommitTest, RowsTheDatabaseRefusesAreFatalWithRowAndStatement) {
    MakeTable({Column(DxId, Column::Primary), Column(DxName, Column::Default)});
    // The trigger lets the INSERT compile and refuses it only when it runs, so this reaches the
    // execution error and not the compile error of the test above.
    ASSERT_TRUE(_factory->CreateCommand()->CompileAndExecute(
        _db, "CREATE TRIGGER Refuse BEFORE INSERT ON Items BEGIN SELECT RAISE(ABORT, 'refused'); END", nullptr));
    AddRow(1, "one");
    AddRow(2, "two");
    // Leaves row 1 as the first one written. The '1' expected in the message is thus the index in
    // the value table, not a count of rows written.
    _values->DeleteRow(0);
    _table->BindValueTable(_values);
    EXPECT_EXIT(_table->CommitChanges(true, false), ::testing::ExitedWithCode(3),
                "Sqlite3Table::ExecuteInsertCommand\\(\\): error in row '1' for command "
                "'INSERT INTO \"Items\" \\(\"DxId\",\"DxName\"\\) VALUES \\(\\?,\\?\\)' with 'refused'");
    _table->UnbindValueTable();
}

// A statement longer than a report can hold is shortened in its middle, so
// the message still ends with SQLite's whole text.
TEST_F(Sqlite3TableCommitTest, ALongStatementLeavesRoomForSqlitesWholeText) {
    std::vector<Column> columns = {Column(DxId, Column::Primary)};
    // The 120 names alone come to more than 5000 characters, and the statement adds quotes, commas
    // and a placeholder for each.
    for (int i = 0; i < 120; i++) {
        const std::string name = "AColumnWhoseLongNameMakesTheStatementGrow" + std::to_string(i);
        // The attribute must be registered before the AttrId below can look it up by name.
        Attr::AttributeDefinition::RegisterDynamicAttribute(name.c_str(), Util::FourCC(), Attr::ValueType::Int,
                                                            Attr::AccessMode::ReadWrite);
        columns.push_back(Column(Attr::AttrId(name.c_str()), Column::Default));
    }
    MakeTable(columns);
    ASSERT_TRUE(_factory->CreateCommand()->CompileAndExecute(
        _db, "CREATE TRIGGER Refuse BEFORE INSERT ON Items BEGIN SELECT RAISE(ABORT, 'refused: the items are "
             "closed'); END",
        nullptr));
    AddRow(1, "one");
    _table->BindValueTable(_values);
    // The pattern wants both ends of the statement around the " ... " cut: the first columns
    // before it, and column 119 with the placeholders after it. SQLite's text must follow uncut.
    EXPECT_EXIT(_table->CommitChanges(true, false), ::testing::ExitedWithCode(3),
                "error in row '0' for command 'INSERT INTO \"Items\" \\(\"DxId\",\"AColumn.* \\.\\.\\. .*Grow119\"\\) "
                "VALUES \\(\\?.*\\?\\)' with 'refused: the items are closed'");
    _table->UnbindValueTable();
}

} // namespace
