/*
 * Writes rows through Db::Writer, reads them through Db::Reader and looks at the stored result
 * with a raw SQLite connection. A writer is given its database, table and columns, then opened;
 * rows go between BeginRow and EndRow, and Close commits them, so the tests look at the file after
 * the writer has closed. The fixture's _db is shared by writers and readers, and some tests point
 * it at another file. Later tests compare the SQL that the engine ran, cover replacing a table,
 * and expect exit code 3 where a commit fails or a table is missing.
 */
#include "db/Reader.h"
#include "db/Writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attr/Attribute.h"
#include "db/Column.h"
#include "db/Dataset.h"
#include "db/Db2Attributes.h"
#include "db/Db2Support.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

namespace {

using Attr::Attribute;
using Db::Column;
using Db::Reader;
using Db::Writer;
using namespace Db2Test;

// Holds one engine connection, on rw.db4 unless a test opens another file. A test that changes the
// schema of rw.db4 from outside reopens _db afterwards, so that the engine starts from the new
// layout.
class ReaderWriterTest : public Db2Fixture {
protected:
    void SetUp() override { _db = Open("rw.db4"); }

    // Returns a writer that is already open and waits for rows. The columns go in before Open, and
    // they decide what the table gets and which columns its rows fill.
    Ptr<Writer> MakeWriter(const char* table, const std::vector<Column>& columns) {
        Ptr<Writer> writer = Writer::Create();
        writer->SetDatabase(_db);
        writer->SetTableName(table);
        for (const Column& column : columns) {
            writer->AddColumn(column);
        }
        EXPECT_TRUE(writer->Open());
        return writer;
    }
    // Fits tables whose writer declared both DxId and DxName; tests with other columns fill their
    // rows by hand.
    void WriteRow(const Ptr<Writer>& writer, int id, const char* name) {
        writer->BeginRow();
        writer->SetInt(DxId, id);
        writer->SetString(DxName, name);
        writer->EndRow();
    }
    // Several filters must hold together, and none at all gives the whole table. The reader comes
    // back open, standing on its first row if there is one.
    Ptr<Reader> Read(const char* table, const std::vector<Attribute>& filters = {}) {
        Ptr<Reader> reader = Reader::Create();
        reader->SetDatabase(_db);
        reader->SetTableName(table);
        for (const Attribute& filter : filters) {
            reader->AddFilterAttr(filter);
        }
        EXPECT_TRUE(reader->Open());
        return reader;
    }
    // A connection of its own on rw.db4, closed again on return, so it shows what has reached the
    // file and not what the engine holds in memory. It does not follow _db to other files.
    std::vector<std::string> Stored(const char* sql) {
        RawDb raw(Path("rw.db4"));
        return raw.Rows(sql);
    }

    Ptr<Db::Database> _db;
};

TEST_F(ReaderWriterTest, EveryTypeRoundTrips) {
    // A leading zero byte would cut the blob short if it were handled as a C string, and 254 and
    // 255 do not occur in UTF-8 text.
    const unsigned char bytes[5] = {0, 1, 2, 254, 255};
    // These fractions have exact binary forms, so the values read back can be compared for
    // equality.
    const Math::float4 vector(1.5f, -2.0f, 3.25f, 4.0f);
    const Math::matrix44 matrix(Math::float4(1, 2, 3, 4), Math::float4(5, 6, 7, 8), Math::float4(9, 10, 11, 12),
                            Math::float4(13, 14, 15, 16));
    Util::Guid guid;
    guid.Generate();
    {
        Ptr<Writer> writer = MakeWriter(
            "All", {Column(DxId, Column::Primary), Column(DxName, Column::Default), Column(DxFloat, Column::Default),
                    Column(DxBool, Column::Default), Column(DxFloat4, Column::Default),
                    Column(DxMatrix, Column::Default), Column(DxBlob, Column::Default),
                    Column(DxGuid, Column::Default)});
        writer->BeginRow();
        writer->SetInt(DxId, 42);
        writer->SetString(DxName, "it's \"named\"");
        writer->SetFloat(DxFloat, 0.25f);
        writer->SetBool(DxBool, true);
        writer->SetFloat4(DxFloat4, vector);
        writer->SetMatrix44(DxMatrix, matrix);
        writer->SetBlob(DxBlob, Util::Blob(bytes, 5));
        writer->SetGuid(DxGuid, guid);
        writer->EndRow();
        writer->Close();
        EXPECT_FALSE(writer->IsOpen());
    }
    Ptr<Reader> reader = Read("All");
    ASSERT_EQ(reader->GetNumRows(), 1);
    // Open leaves the reader on row 0; no SetToRow is needed for the first row.
    EXPECT_EQ(reader->GetCurrentRow(), 0);
    EXPECT_EQ(reader->GetInt(DxId), 42);
    EXPECT_EQ(std::string(reader->GetString(DxName).AsCharPtr()), "it's \"named\"");
    EXPECT_EQ(reader->GetFloat(DxFloat), 0.25f);
    EXPECT_TRUE(reader->GetBool(DxBool));
    EXPECT_TRUE(reader->GetFloat4(DxFloat4) == vector);
    EXPECT_TRUE(reader->GetMatrix44(DxMatrix) == matrix);
    EXPECT_TRUE(reader->GetBlob(DxBlob) == Util::Blob(bytes, 5));
    EXPECT_TRUE(reader->GetGuid(DxGuid) == guid);
    EXPECT_TRUE(reader->HasAttr(DxMatrix));
    // The attribute exists, but the table has no such column.
    EXPECT_FALSE(reader->HasAttr(DxCount));
    reader->Close();
    EXPECT_FALSE(reader->IsOpen());
    // Close drops the value table, so whatever is needed from it has to be fetched before.
    EXPECT_FALSE(reader->GetValueTable().IsValid());
}

TEST_F(ReaderWriterTest, WriterWithoutRowsCreatesTheTable) {
    // Opening and closing is enough to create the table and its index; no row is begun.
    MakeWriter("Empty", {Column(DxId, Column::Primary), Column(DxName, Column::Indexed)})->Close();
    ASSERT_TRUE(_db->HasTable("Empty"));
    EXPECT_EQ(Read("Empty")->GetNumRows(), 0);
    // The indexed column gets an index named after table and column. The integer primary key has
    // no entry of its own, because in SQLite it is the row id.
    EXPECT_EQ(Stored("SELECT name FROM sqlite_master ORDER BY name"),
              std::vector<std::string>({"Empty", "Empty_DxName"}));
}

TEST_F(ReaderWriterTest, FiltersMatchBothValuesAndStayForReopening) {
    Ptr<Writer> writer = MakeWriter("F", {Column(DxId, Column::Primary), Column(DxName, Column::Default),
                                          Column(DxLevel, Column::Default)});
    // The ids run from 1 to 4. Row 2 fails on the name and row 3 on the level, so a filter that
    // looked at one of them would return three rows instead of two.
    const char* rows[][2] = {{"x", "it's"}, {"y", "it's"}, {"x", "other"}, {"x", "it's"}};
    for (int i = 0; i < 4; i++) {
        writer->BeginRow();
        writer->SetInt(DxId, i + 1);
        writer->SetString(DxName, rows[i][0]);
        writer->SetString(DxLevel, rows[i][1]);
        writer->EndRow();
    }
    writer->Close();

    Ptr<Reader> reader = Read("F", {Attribute(DxName, "x"), Attribute(DxLevel, "it's")});
    ASSERT_EQ(reader->GetNumRows(), 2);
    // Rows count from zero within the result, so 1 is the second match, the stored id 4.
    reader->SetToRow(1);
    EXPECT_EQ(reader->GetInt(DxId), 4);
    reader->Close();
    // Only the database is given again after Close; the table name and both filters must have
    // stayed, or the count would not be 2.
    reader->SetDatabase(_db);
    reader->Open();
    EXPECT_EQ(reader->GetNumRows(), 2);
}

TEST_F(ReaderWriterTest, FullRowsReplaceStoredRowsAndNewColumnsAreAdded) {
    Ptr<Writer> first = MakeWriter("R", {Column(DxId, Column::Primary), Column(DxName, Column::Default)});
    WriteRow(first, 1, "one");
    WriteRow(first, 2, "two");
    first->Close();

    // Declares a column the stored table lacks: it is added, then the rows go in.
    Ptr<Writer> second = MakeWriter("R", {Column(DxId, Column::Primary), Column(DxName, Column::Default),
                                          Column(DxCount, Column::Default)});
    second->BeginRow();
    // Id 2 is stored already, so this row takes its place instead of becoming a third one.
    second->SetInt(DxId, 2);
    second->SetString(DxName, "TWO");
    second->SetInt(DxCount, 22);
    second->EndRow();
    second->Close();
    // Row 1 was written before DxCount existed and holds null there, shown as "-".
    EXPECT_EQ(Stored("SELECT DxId, DxName, DxCount FROM R ORDER BY DxId"),
              std::vector<std::string>({"1|one|-", "2|TWO|22"}));
    // A stored null reads as the attribute's default.
    Ptr<Reader> reader = Read("R", {Attribute(DxId, 1)});
    // Null gives 7 here, while a cell holding text that is no number gives 0, as the test of
    // hand-edited cells shows.
    EXPECT_EQ(reader->GetInt(DxCount), 7);
}

TEST_F(ReaderWriterTest, PartialRowsUpdateStoredKeysAndAddNewOnes) {
    Ptr<Writer> full = MakeWriter("P", {Column(DxId, Column::Primary), Column(DxName, Column::Default),
                                        Column(DxCount, Column::Default)});
    // Stores (1, one, 10) and (2, two, 20) as the starting point.
    for (int id = 1; id <= 2; id++) {
        full->BeginRow();
        full->SetInt(DxId, id);
        full->SetString(DxName, id == 1 ? "one" : "two");
        full->SetInt(DxCount, id * 10);
        full->EndRow();
    }
    full->Close();

    // Only the key and the count, as the managers write their state.
    Ptr<Writer> partial = MakeWriter("P", {Column(DxId, Column::Primary), Column(DxCount, Column::Default)});
    partial->BeginRow();
    // Id 2 exists, so its count goes from 20 to 21 and "two" has to survive. Inserting over the
    // key would delete the old row under REPLACE and lose the name.
    partial->SetInt(DxId, 2);
    partial->SetInt(DxCount, 21);
    partial->EndRow();
    partial->BeginRow();
    // No row has id 3, so an update alone would write nothing; the row is added, with null for the
    // undeclared name.
    partial->SetInt(DxId, 3);
    partial->SetInt(DxCount, 30);
    partial->EndRow();
    partial->Close();
    EXPECT_EQ(Stored("SELECT DxId, DxName, DxCount FROM P ORDER BY DxId"),
              std::vector<std::string>({"1|one|10", "2|two|21", "3|-|30"}));
}

TEST_F(ReaderWriterTest, RowsKeepStoredColumnsThatNameNoAttribute) {
    {
        RawDb raw(Path("world.db4"));
        // EditorNote stands for a column that someone added to the file by hand and that the
        // writer does not declare.
        raw.Exec("CREATE TABLE W (DxId INTEGER PRIMARY KEY ON CONFLICT REPLACE, DxName TEXT, EditorNote TEXT)");
        raw.Exec("INSERT INTO W VALUES (1, 'one', 'keep me')");
    }
    _db = Open("world.db4", true);
    Ptr<Writer> writer = MakeWriter("W", {Column(DxId, Column::Primary), Column(DxName, Column::Default)});
    // The writer fills both columns it declares, yet the stored row may not be replaced as a
    // whole: the note in the third column would go with it.
    WriteRow(writer, 1, "ONE");
    WriteRow(writer, 2, "two");
    writer->Close();
    RawDb raw(Path("world.db4"));
    EXPECT_EQ(raw.Rows("SELECT * FROM W ORDER BY DxId"), std::vector<std::string>({"1|ONE|keep me", "2|two|-"}));
}

TEST_F(ReaderWriterTest, HandEditedCellsReadWithoutHarm) {
    {
        RawDb raw(Path("edited.db4"));
        raw.Exec("CREATE TABLE E (DxId INTEGER PRIMARY KEY, DxCount INTEGER, DxName TEXT, DxFloat4 BLOB,"
                 " DxMatrix BLOB, DxGuid BLOB, DxBool INTEGER)");
        // Each cell but the key is off: text as a count, a number as a name, 2 and 4 bytes where a
        // vector takes 16 and a matrix 64, text as a guid, and 2 as a bool. SQLite stores them
        // because its column types convert where they can but do not refuse.
        raw.Exec("INSERT INTO E VALUES (7, 'abc', 12345, x'0102', x'01020304', 'short', 2)");
    }
    _db = Open("edited.db4");
    Ptr<Reader> reader = Read("E");
    ASSERT_EQ(reader->GetNumRows(), 1);
    // SQLite turns text without leading digits into 0 when asked for an integer.
    EXPECT_EQ(reader->GetInt(DxCount), 0);
    EXPECT_EQ(std::string(reader->GetString(DxName).AsCharPtr()), "12345");
    // A stored 2 reads as false, so not every nonzero number counts as true.
    EXPECT_FALSE(reader->GetBool(DxBool));
    // The three results are dropped: the test asks that the reads return, and leaves open which
    // values come from cells of the wrong size or type.
    reader->GetFloat4(DxFloat4);
    reader->GetMatrix44(DxMatrix);
    reader->GetGuid(DxGuid);
}

TEST_F(ReaderWriterTest, PartialRowsWithoutAKeyAreAdded) {
    // DxId is an ordinary column here, so there is no key by which a later row could find a stored
    // one.
    Ptr<Writer> full = MakeWriter("N", {Column(DxId, Column::Default), Column(DxName, Column::Default)});
    WriteRow(full, 1, "one");
    full->Close();
    Ptr<Writer> partial = MakeWriter("N", {Column(DxId, Column::Default)});
    partial->BeginRow();
    partial->SetInt(DxId, 2);
    partial->EndRow();
    partial->Close();
    // Without a key the partial row becomes a new one, although it leaves DxName out. Ordering by
    // rowid shows the rows as they were inserted.
    EXPECT_EQ(Stored("SELECT DxId, DxName FROM N ORDER BY rowid"), std::vector<std::string>({"1|one", "2|-"}));
}

TEST_F(ReaderWriterTest, ReplaceTableRunsInOneTransaction) {
    Ptr<Writer> first = MakeWriter("Rep", {Column(DxId, Column::Primary), Column(DxName, Column::Default),
                                           Column(DxCount, Column::Default)});
    WriteRow(first, 1, "one");
    WriteRow(first, 2, "two");
    first->Close();

    // Attached after the first writer has closed, so the log begins with the statements of the
    // replacement.
    StatementLog log;
    log.Attach(_db);
    Ptr<Writer> second = MakeWriter("Rep", {Column(DxId, Column::Primary), Column(DxName, Column::Default)});
    // MakeWriter has already opened the writer, so the flag has to take effect after Open. It is
    // set before the first row.
    second->SetReplaceTable(true);
    WriteRow(second, 3, "three");
    second->Close();
    log.Detach(_db);
    // Stops the test here if statements are missing, since the second entry is read by index
    // below.
    ASSERT_GE(log.statements.size(), 4u);
    // Compares the first five letters and leaves the kind of BEGIN open.
    EXPECT_EQ(log.statements.front().compare(0, 5, "BEGIN"), 0);
    EXPECT_EQ(log.statements[1], "DROP TABLE \"Rep\"");
    EXPECT_EQ(log.statements.back(), "COMMIT");
    EXPECT_EQ(Stored("SELECT * FROM Rep"), std::vector<std::string>({"3|three"}));
    // The engine's own table list must follow the file: the new table has two columns, and DxCount
    // is gone from it.
    ASSERT_TRUE(_db->HasTable("Rep"));
    EXPECT_EQ(_db->GetTableByName("Rep")->GetNumColumns(), 2);
}

// A replaced table already laid out as the writer declares it is emptied,
// not dropped and created again: the schema stays as it was, and with it
// every statement the database has compiled. Any other layout is dropped and
// created anew, as a replacement always was.
TEST_F(ReaderWriterTest, ReplacingATableLaidOutAsDeclaredKeepsTheSchema) {
    // Left without its closing bracket, so that each case can add its own columns and close it.
    const std::string key = "CREATE TABLE \"Rep\" ( \"DxId\" INTEGER PRIMARY KEY ON CONFLICT REPLACE";
    const std::string asDeclared = key + ",\"DxName\" TEXT)";
    struct Case {
        // The label for the trace, the SQL that lays the table out, and whether the replacement
        // must leave the schema untouched.
        const char* stored;
        std::vector<std::string> statements;
        bool schemaKept;
    };
    // Matching columns are not enough. The last three layouts have the declared names and types,
    // but carry an index, a trigger or a column added by ALTER TABLE, and they must be rebuilt
    // too.
    const Case cases[] = {
        {"as declared", {asDeclared}, true},
        {"another column", {key + ",\"DxName\" TEXT,\"DxCount\" INTEGER)"}, false},
        // As many columns of the same kinds, but another name among them.
        {"another column's name", {key + ",\"DxCount\" INTEGER)"}, false},
        {"no key", {"CREATE TABLE \"Rep\" ( \"DxId\" INTEGER,\"DxName\" TEXT)"}, false},
        {"another type", {key + ",\"DxName\" BLOB)"}, false},
        {"an index of its own", {asDeclared, "CREATE INDEX RepName ON Rep (DxName)"}, false},
        {"a trigger", {asDeclared, "CREATE TRIGGER RepAdded AFTER INSERT ON Rep BEGIN SELECT 1; END"}, false},
        {"the same columns, one added later", {key + ")", "ALTER TABLE Rep ADD COLUMN \"DxName\" TEXT"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The engine lets go of the file before the raw connection changes its schema, and meets
        // the new layout when it opens again.
        _db->Close();
        {
            RawDb raw(Path("rw.db4"));
            raw.Exec("DROP TABLE IF EXISTS Rep");
            for (const std::string& statement : c.statements) {
                raw.Exec(statement);
            }
            // A row from before the replacement; whether the table is emptied or rebuilt, it must
            // be gone at the end.
            raw.Exec("INSERT INTO Rep (DxId) VALUES (1)");
        }
        _db = Open("rw.db4");
        // SQLite raises this number when the schema changes, so comparing it shows whether a table
        // was dropped and created or just emptied.
        const std::vector<std::string> schemaBefore = Stored("PRAGMA schema_version");
        Ptr<Writer> writer = MakeWriter("Rep", {Column(DxId, Column::Primary), Column(DxName, Column::Default)});
        writer->SetReplaceTable(true);
        WriteRow(writer, 2, "two");
        writer->Close();
        // Checks both directions: the number must stay where the layout matches and must change
        // where it does not.
        EXPECT_EQ(Stored("PRAGMA schema_version") == schemaBefore, c.schemaKept);
        // Either way the declared table is the one entry left, so an index or trigger of the old
        // table went with it. Automatic indexes have no SQL text and are left out.
        EXPECT_EQ(Stored("SELECT sql FROM sqlite_master WHERE tbl_name = 'Rep' AND sql NOT NULL"),
                  std::vector<std::string>({asDeclared}));
        EXPECT_EQ(Stored("SELECT * FROM Rep"), std::vector<std::string>({"2|two"}));
        // The table goes on as any other: its next replacement empties it too.
        const std::vector<std::string> schemaReplaced = Stored("PRAGMA schema_version");
        Ptr<Writer> again = MakeWriter("Rep", {Column(DxId, Column::Primary), Column(DxName, Column::Default)});
        again->SetReplaceTable(true);
        WriteRow(again, 3, "three");
        again->Close();
        // After the first replacement every case has the declared layout, so the second one must
        // leave the number alone, even where the first had to rebuild.
        EXPECT_EQ(Stored("PRAGMA schema_version"), schemaReplaced);
        EXPECT_EQ(Stored("SELECT * FROM Rep"), std::vector<std::string>({"3|three"}));
        // Read through the engine's connection, which lived through both replacements and must see
        // the new contents.
        EXPECT_EQ(Read("Rep")->GetNumRows(), 1);
    }
}

TEST_F(ReaderWriterTest, ReleasingAnOpenWriterWritesItsRows) {
    {
        // The sole reference ends with this block, without a Close; releasing the writer has to
        // commit the row.
        Ptr<Writer> writer = MakeWriter("Rel", {Column(DxId, Column::Primary), Column(DxName, Column::Default)});
        WriteRow(writer, 9, "nine");
    }
    EXPECT_EQ(Stored("SELECT * FROM Rel"), std::vector<std::string>({"9|nine"}));
}

TEST_F(ReaderWriterTest, HostileNamesRunOnlyTheIntendedStatements) {
    {
        RawDb raw(Path("rw.db4"));
        // The table that would vanish if part of a name or value ran as a statement of its own.
        raw.Exec("CREATE TABLE Victim (DxId INTEGER)");
    }
    _db->Close();
    _db = Open("rw.db4");
    const char* tableName = "H\"; DROP TABLE Victim; --";
    StatementLog log;
    log.Attach(_db);
    Ptr<Writer> writer = MakeWriter(tableName, {Column(DxId, Column::Primary), Column(DxHostile, Column::Default)});
    writer->BeginRow();
    writer->SetInt(DxId, 1);
    // The same kind of text as a value: it must be bound and so show up in the log as "?".
    writer->SetString(DxHostile, "'); DROP TABLE Victim; --");
    writer->EndRow();
    writer->Close();
    // Uses the text as a filter value as well, so the reader's SELECT is covered and must still
    // find the row.
    Ptr<Reader> reader = Read(tableName, {Attribute(DxHostile, "'); DROP TABLE Victim; --")});
    log.Detach(_db);

    // Both names contain a double quote, which is doubled inside the quoted identifier so that the
    // name does not end there.
    const std::string table = "\"H\"\"; DROP TABLE Victim; --\"";
    const std::string column = "\"Dx\"\"); DROP TABLE Victim; --\"";
    // The whole log is compared, so one extra statement would fail the test, as would a value
    // written into the text.
    EXPECT_EQ(log.statements, std::vector<std::string>({
                                  "BEGIN DEFERRED",
                                  "CREATE TABLE " + table + " ( \"DxId\" INTEGER PRIMARY KEY ON CONFLICT REPLACE," +
                                      column + " TEXT)",
                                  "INSERT INTO " + table + " (\"DxId\"," + column + ") VALUES (?,?)",
                                  "COMMIT",
                                  "SELECT \"DxId\"," + column + " FROM " + table + " WHERE " + column + "==?",
                              }));
    EXPECT_EQ(reader->GetNumRows(), 1);
    // Asks the file itself whether the other table is still there.
    EXPECT_EQ(Stored("SELECT count(*) FROM sqlite_master WHERE name='Victim'"), std::vector<std::string>({"1"}));
}

// A COMMIT that fails (here a deferred foreign key) ends the process instead
// of leaving the rows in an open transaction that closing would drop.
TEST_F(ReaderWriterTest, FailedCommitsAreFatal) {
    {
        RawDb raw(Path("rw.db4"));
        // A deferred key is checked at COMMIT, so the insert itself succeeds and the failure comes
        // at the end. Parent stays empty, so the 99 written below refers to nothing.
        raw.Exec("CREATE TABLE Parent (DxId INTEGER PRIMARY KEY);"
                 "CREATE TABLE Child (DxId INTEGER PRIMARY KEY, DxCount INTEGER REFERENCES Parent (DxId)"
                 " DEFERRABLE INITIALLY DEFERRED)");
    }
    _db->Close();
    _db = Open("rw.db4");
    // The setting belongs to one connection, so it is made on the engine's own handle, and after
    // the reopening.
    sqlite3* handle = static_cast<Db::Sqlite3Database*>(_db.Get())->GetHandle();
    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr), SQLITE_OK);

    // The writer is made in the dying child: released open, it would write in the parent too.
    const auto writeChild = [&] {
        Ptr<Writer> writer = MakeWriter("Child", {Column(DxId, Column::Primary), Column(DxCount, Column::Default)});
        writer->BeginRow();
        writer->SetInt(DxId, 1);
        writer->SetInt(DxCount, 99);
        writer->EndRow();
        writer->Close();
    };
    // The body runs in a forked child that ends with code 3, so _db in this process has no
    // transaction left open by it and can serve the second half.
    EXPECT_EXIT(writeChild(), ::testing::ExitedWithCode(3),
                "Db::Writer::Close\\(\\): can't commit table 'Child' of '.*rw.db4': FOREIGN KEY constraint failed");

    // The second way to write: a dataset whose value table is filled and then committed by the
    // table. It must end the process in the same way, with a message of its own.
    Ptr<Db::Dataset> dataset = _db->GetTableByName("Child")->CreateDataset();
    dataset->AddAllTableColumns();
    const Ptr<Db::ValueTable>& values = dataset->GetValueTable();
    const int row = values->AddRow();
    values->SetInt(DxId, row, 2);
    values->SetInt(DxCount, row, 99);
    EXPECT_EXIT(dataset->CommitChanges(true), ::testing::ExitedWithCode(3),
                "Sqlite3Table::CommitChanges\\(\\): can't commit table 'Child' of '.*rw.db4': FOREIGN KEY");
}

TEST_F(ReaderWriterTest, MissingTableIsFatal) {
    Ptr<Reader> reader = Reader::Create();
    reader->SetDatabase(_db);
    reader->SetTableName("Nowhere");
    // A writer creates a table that is missing, but a reader cannot go on without one. The
    // expected message is a regular expression, hence the escaped brackets and the ".*" for the
    // folder.
    EXPECT_EXIT(reader->Open(), ::testing::ExitedWithCode(3),
                "Db::Reader\\(\\): database '.*rw.db4' has no table 'Nowhere'!");
}

} // namespace
