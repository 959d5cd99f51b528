/*
 * Tests the dataset that loads rows of a stored table into a value table and writes changes back.
 * A query takes its columns from the value table and its conditions from the filter set; the test
 * then edits the value table, and a commit turns the marked rows into INSERT, UPDATE and DELETE
 * statements. The statement log records the SQL sent after it is attached, so it is attached right
 * before the call being measured. What reached the file is read back over a separate connection.
 */
#include "db/Sqlite3Dataset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attr/Attribute.h"
#include "db/Column.h"
#include "db/Db2Attributes.h"
#include "db/Db2Support.h"
#include "db/FilterSet.h"
#include "db/Table.h"
#include "db/ValueTable.h"

namespace {

using Attr::Attribute;
using Db::Column;
using Db::Dataset;
using Db::FilterSet;
using Db::ValueTable;
using namespace Db2Test;

// A stored table "Inst" of ids, names, levels and counts.
class Sqlite3DatasetTest : public Db2Fixture {
protected:
    void SetUp() override {
        {
            RawDb raw(Path("ds.db4"));
            raw.Exec("CREATE TABLE Inst (DxId INTEGER PRIMARY KEY ON CONFLICT REPLACE, DxName TEXT, DxLevel TEXT,"
                     " DxCount INTEGER)");
            // Level L1 holds ids 1, 2 and 5, level L2 holds 3 and 4, and DxCount equals the id, so
            // expected results can be worked out by hand.
            raw.Exec("INSERT INTO Inst VALUES (1, 'a', 'L1', 1), (2, 'b', 'L1', 2), (3, 'c', 'L2', 3),"
                     " (4, 'd', 'L2', 4), (5, 'e', 'L1', 5)");
        }
        _db = Open("ds.db4");
        _dataset = _db->GetTableByName("Inst")->CreateDataset();
    }
    // Lists ids in row order and keeps duplicates, so tests can check order and appended rows. The
    // value table needs a DxId column for this.
    std::vector<std::string> Ids() const {
        const ValueTable* values = _dataset->GetValueTable().Get();
        std::vector<std::string> ids;
        for (int r = 0; r < values->GetNumRows(); r++) {
            ids.push_back(std::to_string(values->GetInt(DxId, r)));
        }
        return ids;
    }
    // Opens the file anew at each call, so it sees committed data and nothing still pending in the
    // value table. Columns are joined with a bar, as in "3|C|L2|3".
    std::vector<std::string> Stored() {
        RawDb raw(Path("ds.db4"));
        return raw.Rows("SELECT * FROM Inst ORDER BY DxId");
    }

    Ptr<Db::Database> _db;
    Ptr<Dataset> _dataset;
    // Declared after _db, so it is destroyed before _db lets go of the connection it was attached
    // to.
    StatementLog _log;
};

TEST_F(Sqlite3DatasetTest, SelectsTheValueTableColumnsWithTheFilter) {
    _dataset->AddColumn(DxId);
    _dataset->AddColumn(DxName);
    // The filter may use a column that isn't selected: DxLevel appears in the WHERE clause only,
    // and its value is bound to the question mark instead of being written into the text.
    _dataset->GetFilterSet()->AddEqualCheck(Attribute(DxLevel, "L2"));
    EXPECT_EQ(std::string(static_cast<Db::Sqlite3Dataset*>(_dataset.Get())->BuildSelect().AsCharPtr()),
              "SELECT \"DxId\",\"DxName\" FROM \"Inst\" WHERE \"DxLevel\"==?");
    _log.Attach(_db);
    _dataset->PerformQuery(false);
    EXPECT_EQ(_log.statements,
              std::vector<std::string>({"SELECT \"DxId\",\"DxName\" FROM \"Inst\" WHERE \"DxLevel\"==?"}));
    EXPECT_EQ(Ids(), std::vector<std::string>({"3", "4"}));
    EXPECT_EQ(std::string(_dataset->GetValueTable()->GetString(DxName, 1).AsCharPtr()), "d");
    // The query connects the dataset for its own use and disconnects it again. It also releases
    // the command, so no prepared statement is left to block a later close.
    EXPECT_FALSE(_dataset->IsConnected());
    EXPECT_FALSE(static_cast<Db::Sqlite3Dataset*>(_dataset.Get())->GetCommand().IsValid());
    EXPECT_FALSE(_dataset->GetFilterSet()->IsDirty());
}

TEST_F(Sqlite3DatasetTest, EmptyFilterQueriesEverything) {
    _dataset->AddAllTableColumns();
    _log.Attach(_db);
    _dataset->PerformQuery(false);
    // An empty filter must drop the WHERE keyword as well, since SQL doesn't allow it without a
    // condition.
    EXPECT_EQ(_log.statements,
              std::vector<std::string>({"SELECT \"DxId\",\"DxName\",\"DxLevel\",\"DxCount\" FROM \"Inst\""}));
    EXPECT_EQ(Ids().size(), 5u);
}

TEST_F(Sqlite3DatasetTest, NoColumnsSelectsStar) {
    _dataset->PerformQuery(false);
    // With no columns requested, the four stored ones are added to the value table from the
    // result.
    EXPECT_EQ(_dataset->GetValueTable()->GetNumColumns(), 4);
    EXPECT_EQ(Ids().size(), 5u);
}

TEST_F(Sqlite3DatasetTest, NestedConditions) {
    struct Case {
        const char* name;
        void (*build)(FilterSet&);
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"a and (b or c)",
         [](FilterSet& f) {
             // L1 leaves 1, 2 and 5. The block then keeps 1 by its id and 5 because its count 5 is
             // greater than 4, while 2 meets neither condition.
             f.AddEqualCheck(Attribute(DxLevel, "L1"));
             f.AddAnd();
             f.BeginBlock();
             f.AddEqualCheck(Attribute(DxId, 1));
             f.AddOr();
             f.AddGreaterThanCheck(Attribute(DxCount, 4));
             f.EndBlock();
         },
         {"1", "5"}},
        {"not (a) and range",
         [](FilterSet& f) {
             // NOT applies to the whole block and leaves the L2 rows 3 and 4; the bounds >= 4 and
             // <= 4 then leave only 4.
             f.AddNot();
             f.BeginBlock();
             f.AddEqualCheck(Attribute(DxLevel, "L1"));
             f.EndBlock();
             f.AddAnd();
             f.AddGreaterOrEqualCheck(Attribute(DxCount, 4));
             f.AddAnd();
             f.AddLessOrEqualCheck(Attribute(DxCount, 4));
         },
         {"4"}},
        {"nested blocks",
         [](FilterSet& f) {
             // Ids below 3 are 1 and 2, and the name "b" leaves 2. The other branch matches no
             // row; it is there to show that a value with both kinds of quotes doesn't break the
             // statement.
             f.BeginBlock();
             f.BeginBlock();
             f.AddLessThanCheck(Attribute(DxId, 3));
             f.AddAnd();
             f.AddEqualCheck(Attribute(DxName, "b"));
             f.EndBlock();
             f.AddOr();
             f.AddEqualCheck(Attribute(DxName, "it's \"quoted\""));
             f.EndBlock();
         },
         {"2"}},
    };
    _dataset->AddAllTableColumns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the conditions of the previous case would stay in front of the new ones.
        _dataset->GetFilterSet()->Clear();
        c.build(*_dataset->GetFilterSet());
        _dataset->PerformQuery(false);
        EXPECT_EQ(Ids(), c.ids);
    }
}

TEST_F(Sqlite3DatasetTest, AppendKeepsTheRowsThere) {
    _dataset->AddAllTableColumns();
    _dataset->GetFilterSet()->AddEqualCheck(Attribute(DxId, 1));
    _dataset->PerformQuery(false);
    // Passing true adds the result below the existing rows without comparing keys, so id 1 appears
    // twice. The next query passes false and replaces both.
    _dataset->PerformQuery(true);
    EXPECT_EQ(Ids(), std::vector<std::string>({"1", "1"}));
    _dataset->PerformQuery(false);
    EXPECT_EQ(Ids(), std::vector<std::string>({"1"}));
}

TEST_F(Sqlite3DatasetTest, NewValueTableColumnIsAddedToTheTableFirst) {
    _dataset->AddAllTableColumns();
    // Inst stores neither of these two columns yet, so the query has to add them to the table
    // before its SELECT can read them.
    _dataset->AddColumn(DxFloat);
    _dataset->AddColumn(DxExtra);
    _log.Attach(_db);
    _dataset->PerformQuery(false);
    EXPECT_EQ(_log.Starting("ALTER"),
              std::vector<std::string>({"ALTER TABLE \"Inst\" ADD COLUMN \"DxFloat\" REAL",
                                        "ALTER TABLE \"Inst\" ADD COLUMN \"DxExtra\" TEXT"}));
    const ValueTable* values = _dataset->GetValueTable().Get();
    ASSERT_EQ(values->GetNumRows(), 5);
    // The ALTER statement gives no default, so the old rows hold NULL in the file, yet the value
    // table reads "keep" for them.
    EXPECT_EQ(std::string(values->GetString(DxExtra, 0).AsCharPtr()), "keep");
    EXPECT_TRUE(_db->GetTableByName("Inst")->HasColumn(DxExtra));
}

TEST_F(Sqlite3DatasetTest, CommitsChangesBack) {
    _dataset->AddAllTableColumns();
    _dataset->GetFilterSet()->AddEqualCheck(Attribute(DxLevel, "L2"));
    _dataset->PerformQuery(false);
    ValueTable* values = _dataset->GetValueTable().Get();
    // With the L2 filter, row 0 is id 3 and row 1 is id 4. The test makes one update, one deletion
    // and one insertion, so each kind of statement should be logged once.
    values->SetString(DxName, 0, "C");
    values->DeleteRow(1);
    const int row = values->AddRow();
    values->SetInt(DxId, row, 6);
    values->SetString(DxName, row, "f");
    // DxCount is left unset on the new row, and the commit stores it as 7.
    values->SetString(DxLevel, row, "L2");
    _log.Attach(_db);
    _dataset->CommitChanges(true);
    EXPECT_EQ(_log.Starting("INSERT").size(), 1u);
    EXPECT_EQ(_log.Starting("DELETE").size(), 1u);
    // Only the changed row is updated.
    EXPECT_EQ(_log.Starting("UPDATE").size(), 1u);
    EXPECT_FALSE(_dataset->IsConnected());
    EXPECT_EQ(Stored(), std::vector<std::string>({"1|a|L1|1", "2|b|L1|2", "3|C|L2|3", "5|e|L1|5", "6|f|L2|7"}));

    // Deleted rows alone.
    _dataset->PerformQuery(false);
    // The query ran with the L2 filter still set, so row 0 is id 3 again. The pointer from before
    // the query is still in use, which relies on the dataset refilling the same value table.
    values->DeleteRow(0);
    _dataset->CommitDeletedRows();
    EXPECT_EQ(Stored().size(), 4u);
}

// Rows a query reads are no changes: a commit writes only the row changed
// since, so a row another writer changed meanwhile keeps that change. Rows
// appended by a later query leave the earlier marks as they were.
TEST_F(Sqlite3DatasetTest, ACommitAfterAQueryWritesOnlyTheRowsChangedSince) {
    _dataset->AddAllTableColumns();
    _dataset->PerformQuery(false);
    ValueTable* values = _dataset->GetValueTable().Get();
    EXPECT_FALSE(values->HasModifiedRows());
    EXPECT_TRUE(values->GetModifiedRowIndices().IsEmpty());
    {
        RawDb raw(Path("ds.db4"));
        // The value table still holds the old count 4 for this row, so a commit that wrote all
        // loaded rows would overwrite the 40.
        raw.Exec("UPDATE Inst SET DxCount = 40 WHERE DxId = 4");
    }
    values->SetInt(DxCount, 0, 10);
    // The five new rows go below the first five, so row 0 keeps its index and its mark. The
    // appended copy of id 1 holds the stored count 1 but is unmarked, and so it can't undo the 10.
    _dataset->PerformQuery(true);
    ASSERT_EQ(values->GetNumRows(), 10);
    ASSERT_EQ(values->GetModifiedRowIndices().Size(), 1);
    EXPECT_EQ(values->GetModifiedRowIndices()[0], 0);
    _log.Attach(_db);
    _dataset->CommitChanges(true);
    EXPECT_EQ(_log.Starting("UPDATE").size(), 1u);
    EXPECT_EQ(Stored(), std::vector<std::string>({"1|a|L1|10", "2|b|L1|2", "3|c|L2|3", "4|d|L2|40", "5|e|L1|5"}));
}

TEST_F(Sqlite3DatasetTest, BadStatementsAreFatalWithTheText) {
    _dataset->AddAllTableColumns();
    _dataset->GetFilterSet()->AddEqualCheck(Attribute(DxId, 1));
    // The filter set doesn't join conditions by itself. Without AddAnd() or AddOr() between them,
    // the two checks run together into text that SQLite can't parse.
    _dataset->GetFilterSet()->AddEqualCheck(Attribute(DxId, 2));
    EXPECT_EXIT(_dataset->PerformQuery(false), ::testing::ExitedWithCode(3),
                "Sqlite3Dataset::PerformQuery: error compiling SQL statement:\n"
                "SELECT \"DxId\",\"DxName\",\"DxLevel\",\"DxCount\" FROM \"Inst\" WHERE \"DxId\"==\\?\"DxId\"==\\?\n"
                "With error:\n.*syntax error");
}

} // namespace
