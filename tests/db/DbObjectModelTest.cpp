/*
 * Checks how databases, tables, columns, datasets and factories work together in memory.
 * RecordingTable stands in for a stored table and logs connects and disconnects in static lists,
 * so expected logs build up over a test. The fixture's _factory is the thread's factory, and the
 * last two tests release it on purpose. The final test runs the base classes' fatal stubs in child
 * processes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Db1Attributes.h"
#include "DbTestSupport.h"
#include "db/Column.h"
#include "db/Command.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbFactory.h"
#include "db/FilterSet.h"
#include "db/Reader.h"
#include "db/Relation.h"
#include "db/Sqlite3Command.h"
#include "db/Sqlite3Factory.h"
#include "db/Table.h"
#include "db/ValueTable.h"
#include "db/Writer.h"

namespace {

using namespace Db1Test;
using Db::Column;
using DbTest::RecordingTable;
using Util::String;

// Sets only the name; the table has no columns or database until a test adds them.
Ptr<RecordingTable> MakeTable(const char* name) {
    Ptr<RecordingTable> table = new RecordingTable();
    table->SetName(name);
    return table;
}

class DbObjectModelTest : public DbTest::DbFixture {};

TEST_F(DbObjectModelTest, DatabaseKeepsTablesInOrderAndFindsTheFirst) {
    Ptr<Db::Database> db = Db::Database::Create();
    // Closing a database that was never opened must do no harm and leave it able to open.
    db->Close();
    EXPECT_FALSE(db->IsOpen());
    ASSERT_TRUE(db->Open());
    EXPECT_TRUE(db->IsOpen());

    Ptr<RecordingTable> first = MakeTable("Items");
    // Duplicate names are accepted, and lookups by name return the table added first.
    Ptr<RecordingTable> second = MakeTable("Items");
    db->AddTable(first);
    db->AddTable(second);
    db->AddTable(MakeTable("Levels"));
    // AddTable on an open database connects the table at once, so three adds give three entries.
    ASSERT_EQ(RecordingTable::Connects().size(), 3u);
    EXPECT_EQ(RecordingTable::Connects()[0].mode, Db::Table::CreateMode);
    EXPECT_TRUE(first->IsConnected());
    EXPECT_EQ(first->GetDatabase(), db);

    EXPECT_EQ(db->GetNumTables(), 3);
    EXPECT_EQ(db->FindTableIndex("Items"), 0);
    EXPECT_EQ(db->GetTableByName("Items"), first);
    // Names are matched case-sensitively; a miss gives index -1 or a null table.
    EXPECT_EQ(db->FindTableIndex("items"), -1);
    EXPECT_EQ(db->GetTableByName("items"), nullptr);

    // Removes only the first match and drops it from storage, so the second "Items" is found next.
    // Deleting an unknown name changes nothing: 3 tables less 1 stays 2.
    db->DeleteTable("Items");
    EXPECT_EQ(RecordingTable::Disconnects(), (std::vector<std::string>{"Items drop"}));
    EXPECT_FALSE(first->IsConnected());
    EXPECT_EQ(db->GetTableByName("Items"), second);
    db->DeleteTable("Missing");
    EXPECT_EQ(db->GetNumTables(), 2);

    // Closing disconnects and forgets every table, which breaks the cycle.
    db->Close();
    // The first entry is still the one from DeleteTable; Close adds the other two in table order,
    // with "keep" because closing must not drop stored tables.
    EXPECT_EQ(RecordingTable::Disconnects(), (std::vector<std::string>{"Items drop", "Items keep", "Levels keep"}));
    EXPECT_EQ(db->GetNumTables(), 0);
    EXPECT_FALSE(second->IsConnected());
    // The test still holds first and second, so a count of 1 shows that neither kept a reference
    // to the database.
    EXPECT_EQ(db->GetRefCount(), 1);
}

TEST_F(DbObjectModelTest, TableIndexesItsColumns) {
    Ptr<RecordingTable> table = MakeTable("T");
    EXPECT_FALSE(table->HasUncommittedColumns());
    EXPECT_EQ(table->GetPrimaryColumnIndex(), -1);
    table->AddColumn(Column(Db1Int, Column::Primary));
    table->AddColumn(Column(Db1String, Column::Indexed));
    EXPECT_TRUE(table->HasUncommittedColumns());
    // Attribute id, name and FourCC must all lead to the same position: Db1String was added
    // second, hence 1.
    EXPECT_EQ(table->GetColumnIndex(Attr::AttrId(Db1String)), 1);
    EXPECT_EQ(table->GetColumnIndex(String("Db1String")), 1);
    EXPECT_EQ(table->GetColumnIndex(Db1String.GetFourCC()), 1);
    EXPECT_FALSE(table->HasColumn(Attr::AttrId(Db1Float)));
    EXPECT_EQ(table->GetPrimaryColumnIndex(), 0);

    // A later primary column takes over from the earlier one: Db1Int is at 0, Db1String at 1, and
    // Db1Float becomes primary at 2.
    table->AddColumn(Column(Db1Float, Column::Primary));
    EXPECT_EQ(table->GetPrimaryColumnIndex(), 2);
    EXPECT_EQ(table->GetPrimaryColumn().attrId, Attr::AttrId(Db1Float));
    table->MarkAllCommitted();
    EXPECT_FALSE(table->HasUncommittedColumns());
}

TEST_F(DbObjectModelTest, DatasetsBringTheirOwnFilterSetAndValueTable) {
    Ptr<RecordingTable> table = MakeTable("T");
    table->AddColumn(Column(Db1Int, Column::Primary));
    table->AddColumn(Column(Db1String, Column::Default));
    Ptr<Db::Dataset> a = table->CreateDataset();
    Ptr<Db::Dataset> b = table->CreateDataset();
    ASSERT_NE(a, b);
    EXPECT_EQ(a->GetTable(), table);
    // Two datasets of one table share neither filters nor values, so one query cannot disturb the
    // other.
    EXPECT_NE(a->GetFilterSet(), b->GetFilterSet());
    EXPECT_NE(a->GetValueTable(), b->GetValueTable());

    Ptr<Db::ValueTable> values = a->GetValueTable();
    values->AddColumn(Db1String, false);
    // Columns already present are skipped, so Db1String keeps position 0 and only Db1Int is
    // appended, although the table lists Db1Int first. The second call adds nothing. Neither these
    // columns nor the one added with false count as new.
    a->AddAllTableColumns();
    a->AddAllTableColumns();
    ASSERT_EQ(values->GetNumColumns(), 2);
    EXPECT_EQ(values->GetColumnName(0), String("Db1String"));
    EXPECT_EQ(values->GetColumnName(1), String("Db1Int"));
    EXPECT_EQ(values->GetNewColumnIndices().Size(), 0);
    // Db1Float is not a column of the table, so it is recorded as new, and only once: 2 columns
    // become 3, with 1 new index.
    a->AddColumn(Db1Float);
    a->AddColumn(Db1Float);
    EXPECT_EQ(values->GetNumColumns(), 3);
    EXPECT_EQ(values->GetNewColumnIndices().Size(), 1);

    // Connecting hands the dataset's value table to the table; Disconnect must take it back, or
    // the table would go on pointing at this dataset's values.
    EXPECT_TRUE(a->Connect());
    EXPECT_EQ(table->GetValueTable(), values);
    a->Disconnect();
    EXPECT_EQ(table->GetValueTable(), nullptr);
    EXPECT_FALSE(a->IsConnected());
}

TEST_F(DbObjectModelTest, FactoriesAreThreadSingletons) {
    EXPECT_EQ(Db::DbFactory::Instance(), _factory.Get());
    EXPECT_EQ(Db::Sqlite3Factory::Instance(), _factory.Get());
    EXPECT_TRUE(_factory->CreateCommand()->IsA(Db::Sqlite3Command::RTTI));
    EXPECT_TRUE(_factory->CreateDatabase()->IsA(Db::Sqlite3Database::RTTI));
    EXPECT_TRUE(_factory->CreateRelation().IsValid());
    // Both Instance calls answered with this one object, so releasing it must clear the base and
    // the derived pointer alike.
    _factory = nullptr;
    EXPECT_EQ(Db::DbFactory::Instance(), nullptr);
    EXPECT_EQ(Db::Sqlite3Factory::Instance(), nullptr);
}

// The base classes stand in for a storage engine only through fatal stubs.
TEST_F(DbObjectModelTest, StubsOfTheBaseClassesAreFatal) {
    // Releases the SQLite factory first so that the plain DbFactory can be the thread's instance.
    // The Dataset::Create case depends on this: it asks that instance for a filter set and ends in
    // the CreateFilterSet stub.
    _factory = nullptr;
    Ptr<Db::DbFactory> factory = Db::DbFactory::Create();
    // These four kinds need no storage engine, so the base factory makes them itself.
    EXPECT_TRUE(factory->CreateValueTable().IsValid());
    EXPECT_TRUE(factory->CreateRelation().IsValid());
    EXPECT_TRUE(factory->CreateReader().IsValid());
    EXPECT_TRUE(factory->CreateWriter().IsValid());
    Ptr<Db::Database> db = Db::Database::Create();
    Ptr<Db::Table> table = Db::Table::Create();
    // The call is stored, not run, until the loop reaches it. The message is a regular expression,
    // hence the escaped parentheses.
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { factory->CreateTable(); }, "Db::DbFactory::CreateTable\\(\\) called!"},
        {[&] { factory->CreateDatabase(); }, "Db::DbFactory::CreateDatabase\\(\\) called!"},
        {[&] { factory->CreateCommand(); }, "Db::DbFactory::CreateCommand\\(\\) called!"},
        {[&] { factory->CreateDataset(); }, "Db::DbFactory::CreateDataset\\(\\) called!"},
        {[&] { factory->CreateFilterSet(); }, "Db::DbFactory::CreateFilterSet\\(\\) called!"},
        {[&] { db->AttachDatabase(IO::URI("x"), "a"); }, "Database::AttachDatabase called!"},
        {[&] { db->DetachDatabase("a"); }, "Database::DetachDatabase\\(\\) called!"},
        {[&] { db->BeginTransaction(); }, "Database::BeginTransaction\\(\\) called!"},
        {[&] { db->EndTransaction(); }, "Database::EndTransaction\\(\\) called!"},
        {[&] { table->CommitUncommittedColumns(); }, "Db::Table::CommitUncommittedColumns\\(\\) called!"},
        {[&] { table->CommitDeletedRows(); }, "Db::Table::CommitDeletedRows\\(\\) called!"},
        {[&] { Db::Dataset::Create(); }, "Db::DbFactory::CreateFilterSet\\(\\) called!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // EXPECT_EXIT runs the call in a child process, so exit code 3 ends only that child and
        // the next case finds the objects unchanged.
        EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
