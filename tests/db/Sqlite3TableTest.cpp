/*
 * Runs table objects against real SQLite files in three ways: building a schema from columns,
 * reading a stored schema back into columns, and changing a table that is already connected. The
 * checks mostly compare the SQL text gathered by a StatementLog attached to the database, or the
 * strings that Layout makes from a table object. RawDb works on the same files with plain SQL,
 * either to prepare a schema by hand or to look at what is left at the end. Prepared files are
 * written in an inner scope, so the raw connection is gone before the database opens. Fatal cases
 * end with exit code 3 and so run as death tests.
 */
#include "db/Sqlite3Table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Column.h"
#include "db/Db2Attributes.h"
#include "db/Db2Support.h"
#include "db/DbFactory.h"

namespace {

using Db::Column;
using Db::Table;
using namespace Db2Test;

class Sqlite3TableTest : public Db2Fixture {
protected:
    // The table comes back unconnected, so nothing is stored until AddTable or Connect is called
    // on it. An empty column list gives an object whose layout has to come from the file.
    Ptr<Table> MakeTable(const char* name, const std::vector<Column>& columns) {
        Ptr<Table> table = _factory->CreateTable();
        table->SetName(name);
        for (const Column& column : columns) {
            table->AddColumn(column);
        }
        return table;
    }
    // The columns of a table object as "name:type:committed".
    static std::vector<std::string> Layout(const Ptr<Table>& table) {
        std::vector<std::string> layout;
        for (const Column& column : table->GetColumns()) {
            // The type is printed as its number. In the expectations below 0 is Default, 1 is
            // Primary and 2 is Indexed, so a stored indexed DxName reads "DxName:2:c".
            layout.push_back(std::string(column.attrId.GetName().AsCharPtr()) + ":" + std::to_string(column.type) +
                             (column.committed ? ":c" : ":u"));
        }
        return layout;
    }
};

TEST_F(Sqlite3TableTest, CreatesEveryTypeAndReadsTheLayoutBack) {
    Ptr<Db::Database> db = Open("t.db4");
    StatementLog log;
    log.Attach(db);
    db->AddTable(MakeTable("Items", {Column(DxId, Column::Primary), Column(DxName, Column::Indexed),
                                     Column(DxFloat, Column::Default), Column(DxBool, Column::Default),
                                     Column(DxFloat4, Column::Default), Column(DxMatrix, Column::Default),
                                     Column(DxBlob, Column::Default), Column(DxGuid, Column::Default)}));
    log.Detach(db);
    // An Indexed column is plain in the CREATE TABLE and gets a second statement, with the index
    // named table_column. Four of the attribute types share BLOB, so the SQL type alone could not
    // tell them apart when the table is read back.
    EXPECT_EQ(log.Starting("CREATE"),
              std::vector<std::string>({"CREATE TABLE \"Items\" ( \"DxId\" INTEGER PRIMARY KEY ON CONFLICT REPLACE,"
                                        "\"DxName\" TEXT,\"DxFloat\" REAL,\"DxBool\" INTEGER,\"DxFloat4\" BLOB,"
                                        "\"DxMatrix\" BLOB,\"DxBlob\" BLOB,\"DxGuid\" BLOB)",
                                        "CREATE INDEX \"Items_DxName\" ON \"Items\" ( \"DxName\" )"}));
    // The object that was added is itself updated: every column has gone from uncommitted to ":c".
    EXPECT_EQ(Layout(db->GetTableByName("Items")),
              std::vector<std::string>({"DxId:1:c", "DxName:2:c", "DxFloat:0:c", "DxBool:0:c", "DxFloat4:0:c",
                                        "DxMatrix:0:c", "DxBlob:0:c", "DxGuid:0:c"}));
    // Closing first makes the second Open build its tables from the file.
    db->Close();

    // Read back: the stored names and indexes give the same layout.
    Ptr<Db::Database> again = Open("t.db4");
    ASSERT_TRUE(again->HasTable("Items"));
    const Ptr<Table>& items = again->GetTableByName("Items");
    EXPECT_EQ(Layout(items), std::vector<std::string>({"DxId:1:c", "DxName:2:c", "DxFloat:0:c", "DxBool:0:c",
                                                       "DxFloat4:0:c", "DxMatrix:0:c", "DxBlob:0:c", "DxGuid:0:c"}));
    EXPECT_EQ(items->GetPrimaryColumnIndex(), 0);
}

TEST_F(Sqlite3TableTest, LayoutOfHandMadeTables) {
    {
        RawDb raw(Path("hand.db4"));
        // DxExtra2 is no attribute; the composite key marks both key columns.
        raw.Exec("CREATE TABLE Pairs (DxId INTEGER, DxCount INTEGER, DxName TEXT UNIQUE, Unknown2 TEXT,"
                 " PRIMARY KEY (DxId, DxCount))");
        // DxName already has the index SQLite makes for UNIQUE. A second single-column index must
        // still give one column of type 2.
        raw.Exec("CREATE INDEX Pairs_DxName ON Pairs (DxName)");
        // DxId is part of the key and indexed as well. The key wins, so the layout below shows
        // type 1 and not 2.
        raw.Exec("CREATE INDEX Pairs_DxId ON Pairs (DxId)");
        raw.Exec("CREATE TABLE Multi (DxId INTEGER, DxFloat REAL, DxBool INTEGER)");
        raw.Exec("CREATE INDEX Multi_both ON Multi (DxFloat, DxBool)");
        raw.Exec("CREATE INDEX Multi_id ON Multi (DxId)");
    }
    // The true lets stored columns without an attribute pass. With false, Unknown2 would end the
    // process, as the test of unknown columns shows.
    Ptr<Db::Database> db = Open("hand.db4", true);
    const Ptr<Table>& pairs = db->GetTableByName("Pairs");
    ASSERT_TRUE(pairs.IsValid());
    // Four columns are stored but three are expected, because Unknown2 is left out.
    EXPECT_EQ(Layout(pairs), std::vector<std::string>({"DxId:1:c", "DxCount:1:c", "DxName:2:c"}));
    // With a composite key the last key column counts: DxId is at 0 and DxCount at 1, so the index
    // is 1.
    EXPECT_EQ(pairs->GetPrimaryColumnIndex(), 1);
    // An index over several columns changes nothing.
    EXPECT_EQ(Layout(db->GetTableByName("Multi")),
              std::vector<std::string>({"DxId:2:c", "DxFloat:0:c", "DxBool:0:c"}));

    // Reading the layout again adds no column twice.
    const Ptr<Table> table = pairs;
    // The object keeps its three columns while disconnected, so the second read meets names it
    // already has.
    table->Disconnect(false);
    table->Connect(db, Table::ReadLayoutMode, true);
    EXPECT_EQ(Layout(table), std::vector<std::string>({"DxId:1:c", "DxCount:1:c", "DxName:2:c"}));
}

TEST_F(Sqlite3TableTest, UnknownStoredColumnIsFatalUnlessIgnored) {
    {
        RawDb raw(Path("unknown.db4"));
        raw.Exec("CREATE TABLE T (DxId INTEGER PRIMARY KEY, DxName TEXT, extra TEXT)");
    }
    Ptr<Db::Database> db = Open("unknown.db4", true);
    EXPECT_EQ(Layout(db->GetTableByName("T")), std::vector<std::string>({"DxId:1:c", "DxName:0:c"}));
    db->Close();
    // The process ends inside Open, before any table is asked for, so layouts are read while the
    // database opens.
    EXPECT_EXIT(Open("unknown.db4", false), ::testing::ExitedWithCode(3),
                "Sqlite3Table::ReadTableLayout\\(\\): invalid column 'extra' in table 'T'!");
}

TEST_F(Sqlite3TableTest, ConnectModes) {
    Ptr<Db::Database> db = Open("modes.db4");
    db->AddTable(MakeTable("Stored", {Column(DxId, Column::Primary), Column(DxName, Column::Default)}));

    // Mode 2 reads a stored table and creates a missing one.
    Ptr<Table> stored = MakeTable("Stored", {});
    // This is a second object for a table the database already holds. It starts with no columns
    // and takes both from the file.
    stored->Connect(db, Table::ReadOrCreateMode, false);
    EXPECT_EQ(Layout(stored), std::vector<std::string>({"DxId:1:c", "DxName:0:c"}));
    stored->Disconnect(false);

    Ptr<Table> fresh = MakeTable("Fresh", {Column(DxCount, Column::Default)});
    fresh->Connect(db, Table::ReadOrCreateMode, false);
    // TableExists is reached through the concrete SQLite type, which is what the factory creates
    // here. It shows that the table was really created, which IsConnected alone does not tell.
    EXPECT_TRUE(static_cast<Db::Sqlite3Table*>(fresh.Get())->TableExists());
    fresh->Disconnect(false);

    // Mode 0 without columns: SQLite refuses, the table is connected anyway.
    Ptr<Table> empty = MakeTable("Empty", {});
    empty->Connect(db, Table::CreateMode, false);
    EXPECT_TRUE(empty->IsConnected());
    EXPECT_FALSE(static_cast<Db::Sqlite3Table*>(empty.Get())->TableExists());
    empty->Disconnect(false);
}

TEST_F(Sqlite3TableTest, RenameAddColumnsIndexesAndDrop) {
    Ptr<Db::Database> db = Open("schema.db4");
    Ptr<Table> loose = MakeTable("Before", {Column(DxId, Column::Primary)});
    // The first logged statement renames "Loose", which proves that the table was created under
    // this name and not as "Before".
    loose->SetName("Loose");  // not connected: only the object changes
    db->AddTable(loose);

    StatementLog log;
    log.Attach(db);
    // The table is connected now, so the new name must reach the file too. Later statements
    // already use "After".
    loose->SetName("After");
    loose->AddColumn(Column(DxName, Column::Indexed));
    loose->AddColumn(Column(DxFloat, Column::Default));
    loose->AddColumn(Column(DxCount, Column::Primary));
    EXPECT_TRUE(loose->HasUncommittedColumns());
    // Columns are committed one by one in the order they were added, and an index follows its own
    // column at once: DxName, its index, DxFloat, then DxCount.
    loose->CommitUncommittedColumns();
    EXPECT_FALSE(loose->HasUncommittedColumns());
    Util::Array<Attr::AttrId> both;
    both.Append(DxName);
    both.Append(DxFloat);
    // The index name joins the table and all its columns, giving After_DxName_DxFloat.
    loose->CreateMultiColumnIndex(both);
    db->DeleteTable("After");
    log.Detach(db);

    EXPECT_EQ(log.statements,
              std::vector<std::string>({
                  "ALTER TABLE \"Loose\" RENAME TO \"After\"",
                  "ALTER TABLE \"After\" ADD COLUMN \"DxName\" TEXT",
                  "CREATE INDEX \"After_DxName\" ON \"After\" ( \"DxName\" )",
                  "ALTER TABLE \"After\" ADD COLUMN \"DxFloat\" REAL",
                  // SQLite adds no key to a stored table: a plain column.
                  "ALTER TABLE \"After\" ADD COLUMN \"DxCount\" INTEGER",
                  "CREATE INDEX \"After_DxName_DxFloat\" ON \"After\" ( \"DxName\",\"DxFloat\" ) ",
                  "DROP TABLE \"After\"",
              }));
    EXPECT_FALSE(db->HasTable("After"));
    RawDb raw(Path("schema.db4"));
    // SQLite drops a table's indexes along with it, so neither the table nor its two indexes may
    // be left in the schema.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_master"), "0");
}

TEST_F(Sqlite3TableTest, VoidColumnIsFatal) {
    Ptr<Db::Database> db = Open("void.db4");
    // A void attribute has no SQL type, so building the column definition is fatal. AddTable runs
    // in the child process of the death test, and the test's own process goes on.
    EXPECT_EXIT(db->AddTable(MakeTable("V", {Column(DxVoid, Column::Default)})), ::testing::ExitedWithCode(3),
                "Sqlite3Table::BuildColumnDef\\(\\) Void Type!");
}

TEST_F(Sqlite3TableTest, HostileNamesStayNames) {
    {
        RawDb raw(Path("hostile.db4"));
        raw.Exec("CREATE TABLE Victim (DxId INTEGER)");
    }
    Ptr<Db::Database> db = Open("hostile.db4");
    StatementLog log;
    log.Attach(db);
    // The single quote here would end a string literal, and the double quote in the name of
    // DxHostile would end a quoted identifier, so both kinds of quoting are covered.
    const char* tableName = "T'); DROP TABLE Victim; --";
    db->AddTable(MakeTable(tableName, {Column(DxId, Column::Primary), Column(DxHostile, Column::Indexed)}));
    Ptr<Table> again = MakeTable(tableName, {});
    again->Connect(db, Table::ReadOrCreateMode, false);
    log.Detach(db);

    // Exactly the intended statements ran, each name one quoted identifier.
    const std::string table = "\"T'); DROP TABLE Victim; --\"";
    // A double quote inside an identifier is written twice, while the single quote in the table
    // name stays as it is.
    const std::string column = "\"Dx\"\"); DROP TABLE Victim; --\"";
    // The two CREATE statements come from AddTable and the four SELECTs from Connect. The lookups
    // bind the name as a parameter, so it needs no quoting there. The index query runs once
    // because the table has one index: an INTEGER PRIMARY KEY adds none.
    EXPECT_EQ(log.statements,
              std::vector<std::string>({
                  "CREATE TABLE " + table + " ( \"DxId\" INTEGER PRIMARY KEY ON CONFLICT REPLACE," + column + " TEXT)",
                  "CREATE INDEX \"T'); DROP TABLE Victim; --_Dx\"\"); DROP TABLE Victim; --\" ON " + table + " ( " +
                      column + " )",
                  "SELECT name FROM sqlite_master WHERE type='table' AND name=?",
                  "SELECT \"name\", \"pk\" > 0 AS \"pk\" FROM pragma_table_info(?)",
                  "SELECT \"name\" FROM pragma_index_list(?)",
                  "SELECT \"name\" FROM pragma_index_info(?)",
              }));
    // The column name has its single double quote again, since the doubling exists only in the SQL
    // text.
    EXPECT_EQ(Layout(again), std::vector<std::string>({"DxId:1:c", "Dx\"); DROP TABLE Victim; --:2:c"}));
    again->Disconnect(false);
    RawDb raw(Path("hostile.db4"));
    EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_master WHERE name='Victim'"), "1");
}

} // namespace
