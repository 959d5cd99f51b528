#include "db/Sqlite3Command.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "Db1Attributes.h"
#include "DbTestSupport.h"
#include "db/ValueTable.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"
#include "platform/Clock.h"

namespace {

using namespace Db1Test;
using Db::Command;
using Db::ValueTable;
using Util::String;

// A file with one table holding a column of every value type.
class Sqlite3CommandTest : public DbTest::DbFixture {
protected:
    Sqlite3CommandTest() {
        DbTest::RawDb raw(Path("cmd.db4"));
        raw.Exec("CREATE TABLE T (\"Db1Int\" INTEGER, \"Db1Float\" REAL, \"Db1Bool\" INTEGER, \"Db1Float4\" BLOB,"
                 " \"Db1String\" TEXT, \"Db1Matrix\" BLOB, \"Db1Blob\" BLOB, \"Db1Guid\" BLOB)");
    }
    ~Sqlite3CommandTest() override {
        if (_db) {
            _db->Close();
        }
    }
    void SetUp() override { _db = OpenDatabase(Path("cmd.db4")); }

    Ptr<Command> NewCommand() { return _factory->CreateCommand(); }
    Ptr<ValueTable> Select(const char* sql) {
        Ptr<ValueTable> rows = _factory->CreateValueTable();
        Ptr<Command> command = NewCommand();
        EXPECT_TRUE(command->CompileAndExecute(_db, sql, rows.Get())) << command->GetError().AsCharPtr();
        return rows;
    }
    std::string Raw(const char* sql) { return DbTest::RawDb::Text(_db->GetHandle(), sql); }

    Ptr<Db::Sqlite3Database> _db;
};

struct Values {
    int i;
    float f;
    bool b;
    Math::float4 v;
    String s;
    Math::matrix44 m;
    Util::Blob blob;
    Util::Guid guid;
};

Values MakeValues(int seed) {
    Values values;
    const float base = static_cast<float>(seed);
    values.i = -100 * seed;
    values.f = base + 0.25f;
    values.b = seed % 2 == 1;
    values.v = Math::float4(base, base + 1, base + 2, base + 3);
    values.s.Format("text %d with 'quotes' and \"more\"", seed);
    values.m = Math::matrix44::translation(base, -base, 2 * base);
    const unsigned char bytes[] = {static_cast<unsigned char>(seed), 0, 255, 10};
    values.blob.Set(bytes, sizeof(bytes));
    values.guid.Generate();
    return values;
}

TEST_F(Sqlite3CommandTest, BindsAndReadsEveryTypeByIdNameAndIndex) {
    Ptr<Command> insert = NewCommand();
    ASSERT_TRUE(insert->Compile(_db,
                                "INSERT INTO T VALUES (:Db1Int, :Db1Float, :Db1Bool, :Db1Float4, :Db1String,"
                                " :Db1Matrix, :Db1Blob, :Db1Guid)",
                                nullptr));
    const Values rows[3] = {MakeValues(1), MakeValues(2), MakeValues(3)};
    // Row 0 by attribute id.
    insert->BindInt(Db1Int, rows[0].i);
    insert->BindFloat(Db1Float, rows[0].f);
    insert->BindBool(Db1Bool, rows[0].b);
    insert->BindFloat4(Db1Float4, rows[0].v);
    insert->BindString(Db1String, rows[0].s);
    insert->BindMatrix44(Db1Matrix, rows[0].m);
    insert->BindBlob(Db1Blob, rows[0].blob);
    insert->BindGuid(Db1Guid, rows[0].guid);
    ASSERT_TRUE(insert->Execute());
    // Row 1 by name.
    insert->BindInt(String("Db1Int"), rows[1].i);
    insert->BindFloat(String("Db1Float"), rows[1].f);
    insert->BindBool(String("Db1Bool"), rows[1].b);
    insert->BindFloat4(String("Db1Float4"), rows[1].v);
    insert->BindString(String("Db1String"), rows[1].s);
    insert->BindMatrix44(String("Db1Matrix"), rows[1].m);
    insert->BindBlob(String("Db1Blob"), rows[1].blob);
    insert->BindGuid(String("Db1Guid"), rows[1].guid);
    ASSERT_TRUE(insert->Execute());
    // Row 2 by index, counted from 0.
    insert->BindInt(0, rows[2].i);
    insert->BindFloat(1, rows[2].f);
    insert->BindBool(2, rows[2].b);
    insert->BindFloat4(3, rows[2].v);
    insert->BindString(4, rows[2].s);
    insert->BindMatrix44(5, rows[2].m);
    insert->BindBlob(6, rows[2].blob);
    insert->BindGuid(7, rows[2].guid);
    ASSERT_TRUE(insert->Execute());

    // A SELECT of "*" gives an empty value table the stored columns in order.
    Ptr<ValueTable> table = Select("SELECT * FROM T");
    ASSERT_EQ(table->GetNumColumns(), 8);
    const char* names[] = {"Db1Int", "Db1Float", "Db1Bool", "Db1Float4", "Db1String", "Db1Matrix", "Db1Blob",
                           "Db1Guid"};
    for (int c = 0; c < 8; c++) {
        EXPECT_EQ(table->GetColumnName(c), String(names[c]));
    }
    ASSERT_EQ(table->GetNumRows(), 3);
    for (int r = 0; r < 3; r++) {
        SCOPED_TRACE(r);
        const Values& expected = rows[r];
        EXPECT_EQ(table->GetInt(Db1Int, r), expected.i);
        EXPECT_EQ(table->GetFloat(Db1Float, r), expected.f);
        EXPECT_EQ(table->GetBool(Db1Bool, r), expected.b);
        const Math::float4 v = table->GetFloat4(Db1Float4, r);
        EXPECT_EQ(v.x(), expected.v.x());
        EXPECT_EQ(v.w(), expected.v.w());
        EXPECT_EQ(table->GetString(Db1String, r), expected.s);
        EXPECT_TRUE(table->GetMatrix44(Db1Matrix, r) == expected.m);
        EXPECT_TRUE(table->GetBlob(Db1Blob, r) == expected.blob);
        EXPECT_TRUE(table->GetGuid(Db1Guid, r) == expected.guid);
    }
}

TEST_F(Sqlite3CommandTest, StoresTheFileEncodings) {
    Ptr<Command> insert = NewCommand();
    ASSERT_TRUE(insert->Compile(_db, "INSERT INTO T (Db1Bool, Db1Float, Db1Float4, Db1Matrix, Db1Guid) VALUES (?,?,?,?,?)",
                                nullptr));
    insert->BindBool(0, true);
    insert->BindFloat(1, 0.5f);
    insert->BindFloat4(2, Math::float4(1.0f, 2.0f, 3.0f, 4.0f));
    insert->BindMatrix44(3, Math::matrix44());
    Util::Guid guid;
    guid.FromString("00112233-4455-6677-8899-aabbccddeeff");
    insert->BindGuid(4, guid);
    ASSERT_TRUE(insert->Execute());

    EXPECT_EQ(Raw("SELECT typeof(Db1Bool) || Db1Bool FROM T"), "integer1");
    EXPECT_EQ(Raw("SELECT typeof(Db1Float) || Db1Float FROM T"), "real0.5");
    // Four little-endian floats.
    EXPECT_EQ(Raw("SELECT hex(Db1Float4) FROM T"), "0000803F000000400000404000008040");
    EXPECT_EQ(Raw("SELECT length(Db1Matrix) FROM T"), "64");
    // The GUID's bytes as it lies in memory: the Windows layout.
    EXPECT_EQ(Raw("SELECT hex(Db1Guid) FROM T"), "33221100554477668899AABBCCDDEEFF");
}

// Values a hand-edited file may hold: short blobs read what is there and
// zeros for the rest, only 1 is true, a null keeps the default.
TEST_F(Sqlite3CommandTest, ReadsOddStoredValuesSafely) {
    DbTest::RawDb raw(Path("cmd.db4"));
    raw.Exec("INSERT INTO T (Db1Int, Db1Bool, Db1Float4, Db1Matrix, Db1Guid) VALUES"
             " (NULL, 2, X'0000803F0000004000004040', X'0000803F00000040', X'01020304'),"
             " (5, 1, X'0000803F00000040', X'', X''),"
             " (6, 0, X'00', NULL, X'0102030405060708090A0B0C0D0E0F1011')");
    Ptr<ValueTable> table = Select("SELECT Db1Int, Db1Bool, Db1Float4, Db1Matrix, Db1Guid FROM T");
    ASSERT_EQ(table->GetNumRows(), 3);

    EXPECT_EQ(table->GetInt(Db1Int, 0), 7);
    EXPECT_FALSE(table->GetBool(Db1Bool, 0));
    EXPECT_TRUE(table->GetBool(Db1Bool, 1));
    struct Float4Case {
        int row;
        Math::float4 expected;
    };
    const Float4Case float4Cases[] = {
        {0, Math::float4(1, 2, 3, 0)},  // three floats: w = 0
        {1, Math::float4(1, 2, 0, 0)},
        {2, Math::float4(0, 0, 0, 0)},
    };
    for (const Float4Case& c : float4Cases) {
        SCOPED_TRACE(c.row);
        const Math::float4 v = table->GetFloat4(Db1Float4, c.row);
        EXPECT_EQ(v.x(), c.expected.x());
        EXPECT_EQ(v.y(), c.expected.y());
        EXPECT_EQ(v.z(), c.expected.z());
        EXPECT_EQ(v.w(), c.expected.w());
    }
    const Math::matrix44 m = table->GetMatrix44(Db1Matrix, 0);
    EXPECT_EQ(m.at(0, 0), 1.0f);
    EXPECT_EQ(m.at(0, 1), 2.0f);
    EXPECT_EQ(m.at(0, 2), 0.0f);
    EXPECT_EQ(m.at(3, 3), 0.0f);
    EXPECT_EQ(table->GetMatrix44(Db1Matrix, 1).at(3, 3), 0.0f);
    EXPECT_TRUE(table->GetMatrix44(Db1Matrix, 2).isidentity());  // null: the default

    const unsigned char* bytes = nullptr;
    table->GetGuid(Db1Guid, 0).AsBinary(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 16), std::string("\1\2\3\4") + std::string(12, '\0'));
    table->GetGuid(Db1Guid, 2).AsBinary(bytes);
    EXPECT_EQ(bytes[15], 16);
}

// Columns whose defaults are not zero: a stored zero must replace them, a
// null must keep them, although both read as 0 from SQLite.
const Attr::AttributeDefinition Db1FloatHalf("Db1FloatHalf", Util::FourCC("D1FH"), Attr::AccessMode::ReadWrite, 0.5f);
const Attr::AttributeDefinition Db1BoolOn("Db1BoolOn", Util::FourCC("D1BN"), Attr::AccessMode::ReadWrite, true);

TEST_F(Sqlite3CommandTest, StoredZerosAndNullsAreToldApart) {
    DbTest::RawDb raw(Path("cmd.db4"));
    raw.Exec("INSERT INTO T (Db1Int, Db1Float, Db1Bool) VALUES"
             " (NULL, NULL, NULL), (0, 0.0, 0), (5, 2.0, 1), (0, 1e-50, 2), (NULL, 0.0, NULL)");
    Ptr<ValueTable> table = Select("SELECT Db1Int, Db1Float AS Db1FloatHalf, Db1Bool AS Db1BoolOn,"
                                   " Db1Float, Db1Bool FROM T");
    struct Case {
        int i;
        float half;
        bool on;
        float zero;
        bool off;
    };
    const Case cases[] = {
        {7, 0.5f, true, 0.0f, false},   // nulls: every default
        {0, 0.0f, false, 0.0f, false},  // zeros replace the defaults
        {5, 2.0f, true, 2.0f, true},
        {0, 0.0f, false, 0.0f, false},  // a real too small for a float, and 2, which is not true
        {7, 0.0f, true, 0.0f, false},
    };
    ASSERT_EQ(table->GetNumRows(), 5);
    for (int row = 0; row < 5; row++) {
        SCOPED_TRACE(row);
        const Case& c = cases[row];
        EXPECT_EQ(table->GetInt(Db1Int, row), c.i);
        EXPECT_EQ(table->GetFloat(Db1FloatHalf, row), c.half);
        EXPECT_EQ(table->GetBool(Db1BoolOn, row), c.on);
        EXPECT_EQ(table->GetFloat(Db1Float, row), c.zero);
        EXPECT_EQ(table->GetBool(Db1Bool, row), c.off);
    }
    // Rows read are no changes, whatever their columns.
    EXPECT_FALSE(table->HasModifiedRows());
    EXPECT_EQ(table->GetModifiedRowIndices().Size(), 0);
}

TEST_F(Sqlite3CommandTest, ReusedInsertWithEmptyBlobDoesNotRepeatThePreviousBlob) {
    Ptr<Command> insert = NewCommand();
    ASSERT_TRUE(insert->Compile(_db, "INSERT INTO T (Db1Int, Db1Blob) VALUES (?, ?)", nullptr));
    const Util::Blob full("abc", 3);
    insert->BindInt(0, 1);
    insert->BindBlob(1, full);
    ASSERT_TRUE(insert->Execute());
    insert->BindInt(0, 2);
    insert->BindBlob(1, Util::Blob());
    ASSERT_TRUE(insert->Execute());
    EXPECT_EQ(Raw("SELECT typeof(Db1Blob) || length(Db1Blob) FROM T WHERE Db1Int = 2"), "blob0");
}

TEST_F(Sqlite3CommandTest, ParametersAreFoundByName) {
    Ptr<Command> insert = NewCommand();
    ASSERT_TRUE(insert->Compile(_db, "INSERT INTO T (Db1Int, Db1String) VALUES (:Db1Int, :Db1String)", nullptr));
    EXPECT_EQ(insert->GetParameterIndex(Db1Int), 0);
    EXPECT_EQ(insert->GetParameterIndex(String("Db1String")), 1);
    EXPECT_EQ(insert->GetParameterIndex(String("Db1Float")), -1);
    // A name the statement does not hold binds nothing and reports nothing.
    insert->BindInt(String("Db1Float"), 5);
    insert->BindString(Db1String, "x");
    ASSERT_TRUE(insert->Execute());
    EXPECT_EQ(Raw("SELECT quote(Db1Int) || Db1String FROM T"), "NULLx");
}

TEST_F(Sqlite3CommandTest, ExecutingAgainAppendsUntrackedRows) {
    DbTest::RawDb raw(Path("cmd.db4"));
    raw.Exec("INSERT INTO T (Db1Int, Db1String) VALUES (1, 'a'), (2, 'b')");
    Ptr<ValueTable> table = _factory->CreateValueTable();
    table->AddColumn(Db1String, false);
    table->AddColumn(Db1Int, false);
    Ptr<Command> select = NewCommand();
    // Result columns map onto the value table's by name, whatever their order.
    ASSERT_TRUE(select->Compile(_db, "SELECT Db1Int, Db1String FROM T", table.Get()));
    ASSERT_TRUE(select->Execute());
    ASSERT_TRUE(select->Execute());
    ASSERT_EQ(table->GetNumRows(), 4);
    EXPECT_EQ(table->GetString(0, 3), String("b"));
    EXPECT_EQ(table->GetInt(1, 3), 2);
    EXPECT_EQ(table->GetNewRowIndices().Size(), 0);
    EXPECT_EQ(table->GetModifiedRowIndices().Size(), 0);
    EXPECT_TRUE(table->GetTrackModifications());
}

// Cells are written at the places their columns have when the run starts:
// columns a batch lays out after the compile, and columns added behind them.
TEST_F(Sqlite3CommandTest, RowsGoWhereTheColumnsLieWhenTheyRun) {
    DbTest::RawDb raw(Path("cmd.db4"));
    raw.Exec("INSERT INTO T (Db1Int, Db1Float, Db1Bool, Db1String)"
             " VALUES (3, 1.5, 1, 'long enough to live in the block')");
    Ptr<ValueTable> table = _factory->CreateValueTable();
    table->BeginAddColumns();
    table->AddColumn(Db1String, false);
    table->AddColumn(Db1Bool, false);
    table->AddColumn(Db1Float, false);
    table->AddColumn(Db1Int, false);
    Ptr<Command> select = NewCommand();
    ASSERT_TRUE(select->Compile(_db, "SELECT Db1Int, Db1String, Db1Float, Db1Bool FROM T", table.Get()));
    table->EndAddColumns();
    ASSERT_TRUE(select->Execute());
    table->AddColumn(Db1Guid, false);
    ASSERT_TRUE(select->Execute());
    ASSERT_EQ(table->GetNumRows(), 2);
    for (int row = 0; row < 2; row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->GetString(Db1String, row), String("long enough to live in the block"));
        EXPECT_TRUE(table->GetBool(Db1Bool, row));
        EXPECT_EQ(table->GetFloat(Db1Float, row), 1.5f);
        EXPECT_EQ(table->GetInt(Db1Int, row), 3);
        EXPECT_EQ(table->GetGuid(Db1Guid, row), Util::Guid());
    }
}

// Each execution reports its own statement's rows, never an earlier write's
// still standing on the connection.
TEST_F(Sqlite3CommandTest, ChangedRowsAreTheLastExecutionsOwn) {
    DbTest::RawDb raw(Path("cmd.db4"));
    raw.Exec("INSERT INTO T (Db1Int, Db1String) VALUES (1, 'a'), (1, 'b'), (2, 'c')");
    Ptr<Command> update = NewCommand();
    ASSERT_TRUE(update->Compile(_db, "UPDATE T SET Db1String = 'x' WHERE Db1Int = ?", nullptr));
    EXPECT_EQ(update->GetChangedRows(), -1);
    struct Case {
        int key;
        int changed;
    };
    // Rows set to the values they hold count as changed, as SQLite counts them.
    for (const Case& c : {Case{1, 2}, Case{3, 0}, Case{2, 1}, Case{1, 2}}) {
        update->BindInt(0, c.key);
        ASSERT_TRUE(update->Execute());
        EXPECT_EQ(update->GetChangedRows(), c.changed) << "key " << c.key;
    }
    Ptr<ValueTable> rows = _factory->CreateValueTable();
    Ptr<Command> select = NewCommand();
    ASSERT_TRUE(select->CompileAndExecute(_db, "SELECT Db1Int FROM T", rows.Get()));
    EXPECT_EQ(select->GetChangedRows(), 0);
    Ptr<Command> failing = NewCommand();
    ASSERT_TRUE(failing->Compile(_db, "INSERT INTO T (Db1Int) SELECT abs(-9223372036854775807 - 1)", nullptr));
    EXPECT_FALSE(failing->Execute());
    EXPECT_EQ(failing->GetChangedRows(), -1);
}

TEST_F(Sqlite3CommandTest, ReportsErrorsWithSqlitesText) {
    Ptr<Command> command = NewCommand();
    EXPECT_FALSE(command->Compile(_db, "SELEC Db1Int FROM T", nullptr));
    EXPECT_NE(std::string(command->GetError().AsCharPtr()).find("syntax error"), std::string::npos);
    EXPECT_FALSE(command->IsValid());

    ASSERT_TRUE(command->CompileAndExecute(_db, "CREATE TABLE U (k INTEGER PRIMARY KEY)", nullptr));
    ASSERT_TRUE(command->Compile(_db, "INSERT INTO U VALUES (?)", nullptr));
    command->BindInt(0, 1);
    EXPECT_TRUE(command->Execute());
    // The step error is read after the reset, so it names the real cause.
    EXPECT_FALSE(command->Execute());
    EXPECT_NE(std::string(command->GetError().AsCharPtr()).find("UNIQUE constraint failed"), std::string::npos)
        << command->GetError().AsCharPtr();
    command->BindInt(0, 2);
    EXPECT_TRUE(command->Execute());
    EXPECT_EQ(Raw("SELECT count(*) FROM U"), "2");
}

// A quoted name the table lacks must not turn into a text literal that
// silently matches nothing (or everything).
TEST_F(Sqlite3CommandTest, QuotedUnknownColumnFailsToCompile) {
    Ptr<Command> command = NewCommand();
    EXPECT_FALSE(command->Compile(_db, "SELECT * FROM T WHERE \"NoSuchColumn\" = 'NoSuchColumn'", nullptr));
    EXPECT_NE(std::string(command->GetError().AsCharPtr()).find("no such column"), std::string::npos)
        << command->GetError().AsCharPtr();
}

TEST_F(Sqlite3CommandTest, PreparedStatementsOutliveSchemaChanges) {
    Ptr<Command> insert = NewCommand();
    ASSERT_TRUE(insert->Compile(_db, "INSERT INTO T (Db1Int, Db1String) VALUES (?, ?)", nullptr));
    insert->BindInt(0, 4);
    insert->BindString(1, "kept");
    EXPECT_TRUE(insert->IsValid());
    Ptr<Command> change = NewCommand();
    ASSERT_TRUE(change->CompileAndExecute(_db, "CREATE TABLE V (x)", nullptr));
    ASSERT_TRUE(change->CompileAndExecute(_db, "ALTER TABLE T ADD COLUMN Db1Float4b BLOB", nullptr));
    // Compiled again on the new schema, bindings and all.
    EXPECT_TRUE(insert->Execute()) << insert->GetError().AsCharPtr();
    EXPECT_EQ(Raw("SELECT Db1Int || Db1String FROM T"), "4kept");
    insert->Clear();
    EXPECT_FALSE(insert->IsValid());
}

// A cleared command leaves its statement to the next command of the same
// text: that one starts without the old bindings, sees the rows and columns
// of now (after a schema change on this connection or another), and the
// database still closes with statements kept.
TEST_F(Sqlite3CommandTest, StatementsKeptForTheNextCommandOfTheSameText) {
    DbTest::RawDb raw(Path("cmd.db4"));
    raw.Exec("CREATE TABLE W (Db1Int INTEGER)");
    raw.Exec("INSERT INTO W VALUES (1), (NULL)");
    const char* const count = "SELECT count(*) AS Db1Int FROM W WHERE Db1Int IS ?";
    const auto countWhere = [&](bool bind) {
        Ptr<ValueTable> rows = _factory->CreateValueTable();
        Ptr<Command> command = NewCommand();
        EXPECT_TRUE(command->Compile(_db, count, rows.Get()));
        if (bind) {
            command->BindInt(0, 1);
        }
        EXPECT_TRUE(command->Execute()) << command->GetError().AsCharPtr();
        return rows->GetInt(0, 0);
    };
    EXPECT_EQ(countWhere(true), 1);
    EXPECT_EQ(countWhere(false), 1);  // unbound: IS NULL, not the old 1
    raw.Exec("INSERT INTO W VALUES (1)");
    EXPECT_EQ(countWhere(true), 2);

    const auto selectAll = [&]() {
        Ptr<ValueTable> rows = _factory->CreateValueTable();
        Ptr<Command> command = NewCommand();
        EXPECT_TRUE(command->CompileAndExecute(_db, "SELECT * FROM W", rows.Get())) << command->GetError().AsCharPtr();
        return rows;
    };
    EXPECT_EQ(selectAll()->GetNumColumns(), 1);
    Ptr<Command> alter = NewCommand();
    ASSERT_TRUE(alter->CompileAndExecute(_db, "ALTER TABLE W ADD COLUMN Db1String TEXT", nullptr));
    EXPECT_EQ(selectAll()->GetNumColumns(), 2);
    alter = nullptr;
    raw.Exec("ALTER TABLE W ADD COLUMN Db1Float REAL");
    raw.Exec("UPDATE W SET Db1Float = 2.5");
    Ptr<ValueTable> rows = selectAll();
    ASSERT_EQ(rows->GetNumColumns(), 3);
    EXPECT_EQ(rows->GetFloat(Db1Float, 0), 2.5f);

    // More texts than the database keeps.
    for (int i = 0; i < 3 * Db::Sqlite3Database::kKeptStatements; i++) {
        const std::string sql = "SELECT " + std::to_string(i % 20) + " AS Db1Int";
        Ptr<ValueTable> one = _factory->CreateValueTable();
        Ptr<Command> command = NewCommand();
        ASSERT_TRUE(command->CompileAndExecute(_db, sql.c_str(), one.Get()));
        EXPECT_EQ(one->GetInt(0, 0), i % 20);
    }
    _db->Close();
    _db = OpenDatabase(Path("cmd.db4"));
    EXPECT_EQ(countWhere(true), 2);
}

// The statements a level switch runs, round after round, are compiled once
// while the database stays open, however many it runs (twice the demo's
// switch here). A kept statement serves its own database only: the same text
// on another database is compiled there and reads that file. The database
// reopened compiles afresh.
TEST_F(Sqlite3CommandTest, EachTextIsCompiledOncePerOpenDatabase) {
    constexpr int kSwitchStatements = 120;
    const char* const count = "SELECT count(*) AS Db1Int FROM T";
    const auto runAll = [&] {
        for (int i = 0; i < kSwitchStatements; i++) {
            const std::string sql = "SELECT " + std::to_string(i) + " AS Db1Int";
            EXPECT_EQ(Select(sql.c_str())->GetInt(Db1Int, 0), i);
        }
    };
    {
        DbTest::RawDb raw(Path("other.db4"));
        raw.Exec("CREATE TABLE T (Db1Int INTEGER)");
        raw.Exec("INSERT INTO T VALUES (1), (2)");
    }
    Ptr<Db::Sqlite3Database> other = OpenDatabase(Path("other.db4"));
    const int64_t before = _db->GetNumCompiles();
    const int64_t otherBefore = other->GetNumCompiles();
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        runAll();
        EXPECT_EQ(Select(count)->GetInt(Db1Int, 0), 0);
        Ptr<ValueTable> rows = _factory->CreateValueTable();
        Ptr<Command> command = NewCommand();
        ASSERT_TRUE(command->CompileAndExecute(other, count, rows.Get()));
        EXPECT_EQ(rows->GetInt(Db1Int, 0), 2);
        EXPECT_EQ(_db->GetNumCompiles() - before, kSwitchStatements + 1);
        EXPECT_EQ(other->GetNumCompiles() - otherBefore, 1);
    }
    other->Close();

    _db->Close();
    _db = OpenDatabase(Path("cmd.db4"));
    const int64_t reopened = _db->GetNumCompiles();
    runAll();
    runAll();
    EXPECT_EQ(_db->GetNumCompiles() - reopened, kSwitchStatements);
}

// A full cache makes room with the statement used longest ago: one just run
// again is kept however long ago it was first compiled.
TEST_F(Sqlite3CommandTest, AFullCacheMakesRoomWithTheStatementUsedLongestAgo) {
    constexpr int kKept = Db::Sqlite3Database::kKeptStatements;
    const auto text = [](int i) { return "SELECT " + std::to_string(i) + " AS Db1Int"; };
    // The statements the run compiled.
    const auto compilesOf = [&](int i) {
        const int64_t before = _db->GetNumCompiles();
        EXPECT_EQ(Select(text(i).c_str())->GetInt(Db1Int, 0), i);
        return _db->GetNumCompiles() - before;
    };
    for (int i = 0; i < kKept; i++) {
        ASSERT_EQ(compilesOf(i), 1) << i;
    }
    // Used again: now the one used last.
    EXPECT_EQ(compilesOf(0), 0);
    EXPECT_EQ(compilesOf(kKept), 1);
    struct Case {
        int statement;
        int64_t compiles;
    };
    const Case cases[] = {
        {0, 0},          // used just before the newcomer
        {kKept - 1, 0},  // kept after every other but the first
        {1, 1},          // used longest ago: it made room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(compilesOf(c.statement), c.compiles);
    }
}

// A table created, dropped or altered on the connection forgets the
// statements it keeps: SQLite runs none compiled before the change, so a
// kept one failed its first run and was compiled only then, each of them.
TEST_F(Sqlite3CommandTest, ASchemaChangeForgetsTheKeptStatements) {
    std::vector<std::string> runs;
    sqlite3_trace_v2(
        _db->GetHandle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* text) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(static_cast<const char*>(text));
            return 0;
        },
        &runs);
    const char* const count = "SELECT count(*) AS Db1Int FROM T";
    const char* const changes[] = {"CREATE TABLE V (x)", "DROP TABLE V", "ALTER TABLE T ADD COLUMN Db1Extra TEXT"};
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        EXPECT_EQ(Select(count)->GetInt(Db1Int, 0), 0);
        Ptr<Command> command = NewCommand();
        ASSERT_TRUE(command->CompileAndExecute(_db, change, nullptr)) << command->GetError().AsCharPtr();
        runs.clear();
        EXPECT_EQ(Select(count)->GetInt(Db1Int, 0), 0);
        EXPECT_EQ(runs, std::vector<std::string>({count}));
    }
    sqlite3_trace_v2(_db->GetHandle(), 0, nullptr, nullptr);
}

TEST_F(Sqlite3CommandTest, OneStatementPerText) {
    Ptr<Command> command = NewCommand();
    EXPECT_TRUE(command->Compile(_db, "SELECT 1;", nullptr));
    EXPECT_EXIT(command->Compile(_db, "SELECT 1; DROP TABLE T", nullptr), ::testing::ExitedWithCode(3),
                "Only one SQL statement allowed");
}

TEST_F(Sqlite3CommandTest, ResultColumnsMustBeAttributes) {
    Ptr<ValueTable> table = _factory->CreateValueTable();
    Ptr<Command> command = NewCommand();
    EXPECT_EXIT(command->Compile(_db, "SELECT 1 AS NoSuchAttribute", table.Get()), ::testing::ExitedWithCode(3),
                "invalid attribute name 'NoSuchAttribute'");
}

// A second connection holding the write lock: the command retries for a
// bounded time, then fails with SQLite's text, and runs once the lock is gone.
TEST_F(Sqlite3CommandTest, BusyDatabaseIsRetriedForABoundedTime) {
    Ptr<Db::Sqlite3Database> other = OpenDatabase(Path("cmd.db4"));
    Ptr<Command> hold = NewCommand();
    ASSERT_TRUE(other->BeginTransaction());
    ASSERT_TRUE(hold->CompileAndExecute(other, "INSERT INTO T (Db1Int) VALUES (1)", nullptr));

    Ptr<Command> insert = NewCommand();
    ASSERT_TRUE(insert->Compile(_db, "INSERT INTO T (Db1Int) VALUES (2)", nullptr));
    const uint64_t startMs = Platform::Clock::SteadyMilliseconds();
    EXPECT_FALSE(insert->Execute());
    const uint64_t elapsedMs = Platform::Clock::SteadyMilliseconds() - startMs;
    EXPECT_GE(elapsedMs, static_cast<uint64_t>(Db::Sqlite3Command::kBusyRetrySec * 1000.0));
    EXPECT_NE(std::string(insert->GetError().AsCharPtr()).find("locked"), std::string::npos)
        << insert->GetError().AsCharPtr();

    ASSERT_TRUE(other->EndTransaction());
    EXPECT_TRUE(insert->Execute());
    hold->Clear();
    other->Close();
    EXPECT_EQ(Raw("SELECT group_concat(Db1Int) FROM T"), "1,2");
}

} // namespace
