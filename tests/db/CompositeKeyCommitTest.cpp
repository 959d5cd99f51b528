/*
 * Checks that rows are matched by both columns of the primary key (DxLevel, DxId), so a row
 * sharing just DxId with stored rows leaves those alone. Each test starts from the same two rows,
 * laid down in raw SQL, writes through a Dataset or a Writer, then compares the whole table as
 * read back by raw SQL. In the expected rows '-' stands for NULL, and a surviving 'keep' in
 * EditorNote shows that a row was updated in place, not replaced.
 */
#include "db/Sqlite3Table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Column.h"
#include "db/Dataset.h"
#include "db/Db2Attributes.h"
#include "db/Db2Support.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "db/Writer.h"

namespace {

using Db::Column;
using namespace Db2Test;

// A table written by another tool: key (DxLevel, DxId), and a column that
// names no attribute, which the engine skips as the database server does.
class CompositeKeyCommitTest : public Db2Fixture {
protected:
    void SetUp() override {
        {
            // The inner scope ends the raw handle's life before the engine opens the same file.
            RawDb raw(Path("ck.db4"));
            raw.Exec("CREATE TABLE C (DxLevel TEXT, DxId INTEGER, DxName TEXT, EditorNote TEXT,"
                     " PRIMARY KEY (DxLevel, DxId))");
            raw.Exec("INSERT INTO C VALUES ('L1', 1, 'a', 'keep'), ('L2', 1, 'b', 'keep')");
        }
        _db = Open("ck.db4", true);
    }
    // Cells in a row follow the order of columns; DxId is converted to an integer, the rest go in
    // as text. A failed ASSERT_TRUE leaves just this helper, so the calling test still runs its
    // own checks.
    void Write(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows) {
        Ptr<Db::Writer> writer = Db::Writer::Create();
        writer->SetDatabase(_db);
        writer->SetTableName("C");
        for (const Column& column : columns) {
            writer->AddColumn(column);
        }
        ASSERT_TRUE(writer->Open());
        for (const std::vector<std::string>& row : rows) {
            writer->BeginRow();
            for (size_t c = 0; c < columns.size(); c++) {
                if (columns[c].attrId == Attr::AttrId(DxId)) {
                    writer->SetInt(DxId, std::stoi(row[c]));
                } else {
                    writer->SetString(columns[c].attrId, row[c].c_str());
                }
            }
            writer->EndRow();
        }
        writer->Close();
    }
    std::vector<std::string> Stored() {
        RawDb raw(Path("ck.db4"));
        // SQLite sorts NULL first, so a row without DxLevel leads the result.
        return raw.Rows("SELECT DxLevel, DxId, DxName, EditorNote FROM C ORDER BY DxLevel, DxId, DxName");
    }

    Ptr<Db::Database> _db;
};

TEST_F(CompositeKeyCommitTest, DatasetCommitOfANewRowSharingPartOfTheKeyInserts) {
    Ptr<Db::Dataset> dataset = _db->GetTableByName("C")->CreateDataset();
    dataset->AddAllTableColumns();
    dataset->PerformQuery(false);
    Db::ValueTable* values = dataset->GetValueTable().Get();
    const int row = values->AddRow();
    // (L3, 1) shares DxId 1 with both stored rows; a match on DxId alone would update them instead
    // of inserting.
    values->SetString(DxLevel, row, "L3");
    values->SetInt(DxId, row, 1);
    values->SetString(DxName, row, "c");
    dataset->CommitChanges(true);
    EXPECT_EQ(Stored(), std::vector<std::string>({"L1|1|a|keep", "L2|1|b|keep", "L3|1|c|-"}));
}

TEST_F(CompositeKeyCommitTest, WriterRowWithoutTheWholeKeyRewritesNoStoredRow) {
    // DxLevel is not supplied and stays NULL, which SQLite accepts in this kind of primary key, so
    // the row is added as a third one.
    Write({Column(DxId, Column::Primary), Column(DxName, Column::Default)}, {{"1", "c"}});
    EXPECT_EQ(Stored(), std::vector<std::string>({"-|1|c|-", "L1|1|a|keep", "L2|1|b|keep"}));
}

TEST_F(CompositeKeyCommitTest, PartialWriterRowsUpdateOnlyTheRowOfTheirWholeKey) {
    Write({Column(DxLevel, Column::Primary), Column(DxId, Column::Primary), Column(DxName, Column::Default)},
          {{"L1", "1", "z"}, {"L3", "1", "c"}});
    EXPECT_EQ(Stored(), std::vector<std::string>({"L1|1|z|keep", "L2|1|b|keep", "L3|1|c|-"}));

    // Updates and deletes of rows read back are found by the whole key too.
    Ptr<Db::Dataset> dataset = _db->GetTableByName("C")->CreateDataset();
    dataset->AddAllTableColumns();
    dataset->PerformQuery(false);
    Db::ValueTable* values = dataset->GetValueTable().Get();
    for (int r = 0; r < values->GetNumRows(); r++) {
        if (values->GetString(DxLevel, r) == Util::String("L2")) {
            values->SetString(DxName, r, "B");
        } else if (values->GetString(DxLevel, r) == Util::String("L3")) {
            values->DeleteRow(r);
        }
    }
    // All three rows have DxId 1, so only the whole key confines the rename to L2 and the delete
    // to L3.
    dataset->CommitChanges(true);
    EXPECT_EQ(Stored(), std::vector<std::string>({"L1|1|z|keep", "L2|1|B|keep"}));
}

} // namespace
