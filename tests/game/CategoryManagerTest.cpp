/*
 * Exercises CategoryManager against small SQLite files built anew for the fixture's tests. The
 * static database supplies the category list and the template rows, and the game database supplies
 * instance rows tagged with a level. Attaching the manager reads categories and templates, and
 * LoadInstances then brings one level's rows into in-memory value tables. Creating, finding and
 * deleting work on those tables, SaveInstances writes the changes back, and a further load shows
 * what was really stored. Much of the checking concerns the attribute index, which decides the
 * categories an attribute search visits.
 */
#include "game/CategoryManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attr/Attribute.h"
#include "db/Database.h"
#include "db/FilterSet.h"
#include "db/Sqlite3Factory.h"
#include "db/Table.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"
#include "support/ReportRecorder.h"

namespace {

using Attr::Attribute;
using Entry = CategoryManager::Entry;

TEST(CategoryManagerRecordsTest, EmptyEntryAndEntryOfARow) {
    CategoryManager::Entry empty;
    EXPECT_TRUE(empty.category.IsEmpty());
    EXPECT_FALSE(empty.valueTable.IsValid());
    // Row 0 is a real row, so an entry that refers to nothing needs -1.
    EXPECT_EQ(empty.row, -1);

    Ptr<Db::ValueTable> table = Db::ValueTable::Create();
    {
        Util::String name("HOItems");
        CategoryManager::Entry entry(name, table, 3);
        name = "changed";  // the entry holds its own copy
        EXPECT_EQ(entry.category, Util::String("HOItems"));
        EXPECT_EQ(entry.valueTable.Get(), table.Get());
        EXPECT_EQ(entry.row, 3);
        // One reference is the local pointer and one is the entry's. Appending the entry to the
        // array copies it and makes three, and leaving the block must bring the count back to one.
        EXPECT_EQ(table->GetRefCount(), 2);

        Util::Array<CategoryManager::Entry> entries;
        entries.Append(entry);
        EXPECT_EQ(table->GetRefCount(), 3);
    }
    EXPECT_EQ(table->GetRefCount(), 1);
}

TEST(CategoryManagerRecordsTest, CategoryCopiesShareTheDatasets) {
    CategoryManager::Category fresh;
    EXPECT_TRUE(fresh.name.IsEmpty());
    EXPECT_FALSE(fresh.isVirtual);
    EXPECT_FALSE(fresh.isSpecial);
    EXPECT_TRUE(fresh.templateTable.IsEmpty());
    EXPECT_TRUE(fresh.instanceTable.IsEmpty());
    EXPECT_FALSE(fresh.templateDataset.IsValid());
    EXPECT_FALSE(fresh.instanceDataset.IsValid());

    Ptr<Db::Sqlite3Factory> factory = Db::Sqlite3Factory::Create();
    CategoryManager::Category category;
    category.name = "Doors";
    category.isSpecial = true;
    category.templateTable = "_Template_Doors";
    category.templateDataset = factory->CreateDataset();
    category.instanceDataset = factory->CreateDataset();
    {
        // Copying a category copies its names and flags but only the pointers to its datasets, so
        // both objects see the same rows; the counts of 2 here and 1 after the block show it.
        CategoryManager::Category copy = category;
        EXPECT_EQ(copy.name, Util::String("Doors"));
        EXPECT_TRUE(copy.isSpecial);
        EXPECT_EQ(copy.templateTable, Util::String("_Template_Doors"));
        EXPECT_EQ(copy.templateDataset.Get(), category.templateDataset.Get());
        EXPECT_EQ(category.templateDataset->GetRefCount(), 2);
        EXPECT_EQ(category.instanceDataset->GetRefCount(), 2);
    }
    EXPECT_EQ(category.templateDataset->GetRefCount(), 1);
    EXPECT_EQ(category.instanceDataset->GetRefCount(), 1);
}

// The guid of fixture row n: n in the first byte.
std::string GuidSql(int n) {
    char text[40];
    // Keep n between 0 and 255: 6 prints as 06, but 256 would print three digits, and SQLite
    // rejects a blob literal with an odd number of hex digits.
    std::snprintf(text, sizeof(text), "X'%02X000000000000000000000000000000'", n);
    return text;
}

std::string InstanceRow(const char* table, const char* level, int guid, const char* id, const char* name) {
    // Naming the columns lets one helper fill both instance tables; the extra column that each of
    // them has, W2DVisible or HotSpotBehaviour, stays NULL.
    return std::string("INSERT INTO ") + table + " (\"_Level\",\"Guid\",\"_Layers\",\"Id\",\"Name\") VALUES ('" +
           level + "'," + GuidSql(guid) + ",'','" + id + "','" + name + "')";
}

// Two categories with template and instance tables, one whose tables are
// missing, and a name listed twice; instance rows on "hall" and "study".
class CategoryManagerTest : public GameTest::GameDbFixture {
protected:
    // Both databases must be filled and open before the manager is attached, because attaching is
    // what reads the categories.
    void SetUp() override {
        // The second HOItem row differs from the first in both flags and both table names, so a
        // test can tell which one was kept. The three names that remain get the indices 0 for
        // HOItem, 1 for HotSpot and 2 for Picto.
        MakeDb("static.db4",
               {"CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER,"
                " CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)",
                "INSERT INTO _Categories VALUES ('HOItem', 0, 0, '_Template_HOItem', '_Instance_HOItem')",
                "INSERT INTO _Categories VALUES ('HotSpot', 0, 1, '', '_Instance_HotSpot')",
                "INSERT INTO _Categories VALUES ('Picto', 1, 0, '_Template_Gone', '_Instance_Gone')",
                "INSERT INTO _Categories VALUES ('HOItem', 1, 1, '', '')",
                "CREATE TABLE _Template_HOItem (Id TEXT, Name TEXT, W2DVisible INTEGER, Sound TEXT)",
                "INSERT INTO _Template_HOItem VALUES ('key', 'Key A', 1, 'clink')",
                "INSERT INTO _Template_HOItem VALUES ('key', 'Key B', 0, 'clonk')",
                "INSERT INTO _Template_HOItem VALUES ('lamp', 'Lamp', 1, '')"});
        // With this conflict clause, inserting a row whose Guid is already stored replaces the old
        // row instead of failing, so guids must be unique across levels as well as within one.
        const std::string instanceColumns =
            " (\"_Level\" TEXT, \"Guid\" BLOB PRIMARY KEY ON CONFLICT REPLACE, \"_Layers\" TEXT, \"Id\" TEXT,"
            " \"Name\" TEXT";
        // The hall has three items and two hot spots, the study two items and one hot spot. One
        // hall hot spot is named Lamp like the items, so a search by name has to cross categories.
        MakeDb("game.db4", {"CREATE TABLE _Instance_HOItem" + instanceColumns + ", W2DVisible INTEGER)",
                            InstanceRow("_Instance_HOItem", "hall", 1, "key", "Key"),
                            InstanceRow("_Instance_HOItem", "hall", 2, "lamp", "Lamp"),
                            InstanceRow("_Instance_HOItem", "hall", 3, "lamp", "Lamp"),
                            InstanceRow("_Instance_HOItem", "study", 4, "lamp", "Lamp"),
                            InstanceRow("_Instance_HOItem", "study", 5, "book", "Book"),
                            "CREATE TABLE _Instance_HotSpot" + instanceColumns + ", HotSpotBehaviour TEXT)",
                            InstanceRow("_Instance_HotSpot", "hall", 6, "door", "Door"),
                            InstanceRow("_Instance_HotSpot", "hall", 7, "door", "Lamp"),
                            InstanceRow("_Instance_HotSpot", "study", 8, "desk", "Desk")});
        OpenStaticDb("static.db4");
        OpenGameDb("game.db4");
        // The recorder has to exist while the manager is attached, since the message about the
        // repeated category is printed then; the text is kept for the test that checks it.
        TestSupport::ReportRecorder recorder;
        _unit->AttachManager(_manager);
        _activationReports = recorder.Printed();
    }

    // Use this only for a category that has an instance dataset, so after LoadInstances and not
    // for Picto. The result is a reference into the current dataset, and the next LoadInstances
    // replaces that dataset, so fetch it again after each load.
    const Ptr<Db::ValueTable>& Instances(const char* category) {
        return _manager->GetCategory(category).instanceDataset->GetValueTable();
    }
    // Looks at the table in the game database, to tell a column that was stored from one that
    // exists only in memory.
    Ptr<Db::Table> StoredTable(const char* name) { return _server->GetGameDatabase()->GetTableByName(name); }

    Ptr<CategoryManager> _manager = CategoryManager::Create();
    std::string _activationReports;
};

TEST_F(CategoryManagerTest, LoadsCategoriesAndTemplatesFirstNameWins) {
    EXPECT_EQ(CategoryManager::Instance(), _manager.Get());
    // Four rows were inserted, but the repeated HOItem adds no category of its own.
    ASSERT_EQ(_manager->GetNumCategories(), 3);
    EXPECT_NE(_activationReports.find("'HOItem' listed twice"), std::string::npos) << _activationReports;
    const CategoryManager::Category& items = _manager->GetCategory("HOItem");
    EXPECT_FALSE(items.isVirtual);
    EXPECT_EQ(items.instanceTable, Util::String("_Instance_HOItem"));
    ASSERT_TRUE(items.templateDataset.IsValid());
    EXPECT_EQ(items.templateDataset->GetValueTable()->GetNumRows(), 3);
    // Templates are there as soon as the manager is attached, while instances wait for a level to
    // be loaded.
    EXPECT_FALSE(items.instanceDataset.IsValid());
    EXPECT_TRUE(_manager->GetCategory("HotSpot").isSpecial);
    EXPECT_FALSE(_manager->GetCategory("HotSpot").templateDataset.IsValid());
    EXPECT_TRUE(_manager->GetCategoryByIndex(2).isVirtual);
    EXPECT_FALSE(_manager->GetCategory("Picto").templateDataset.IsValid());  // named table missing

    // A template id present twice: the first row wins.
    const Entry key = _manager->FindTemplate("HOItem", "key");
    ASSERT_TRUE(key.IsValid());
    EXPECT_EQ(key.valueTable->GetString(Attr::Name, key.row), Util::String("Key A"));
    EXPECT_FALSE(_manager->FindTemplate("HOItem", "nope").IsValid());

    TestSupport::ReportRecorder recorder;
    // An unknown name yields an empty category and a printed message, not a fatal error, so
    // callers that need to know should ask HasCategory first.
    EXPECT_TRUE(_manager->GetCategory("Nothing").name.IsEmpty());
    EXPECT_FALSE(_manager->HasCategory("Nothing"));
    EXPECT_FALSE(_manager->FindTemplate("Nothing", "key").IsValid());
    EXPECT_FALSE(_manager->FindTemplate("HotSpot", "key").IsValid());
    EXPECT_NE(recorder.Printed().find("no category 'Nothing'"), std::string::npos);

    // By attribute: a named category is searched directly; without one the
    // attribute index decides, and before any level it is empty.
    const Entry lamp = _manager->FindTemplateByAttr(Attribute(Attr::Sound, ""), "HOItem");
    EXPECT_EQ(lamp.row, 2);
    // The template row with this sound exists, as the search after the bracket shows, but no
    // category is indexed yet and so none is visited.
    EXPECT_FALSE(_manager->FindTemplateByAttr(Attribute(Attr::Sound, "clonk"), "").IsValid());
    _manager->LoadInstances("hall");
    // Sound is a column of the template table only. Declaring it for HOItem here enters that
    // category in the index under Sound, and the same unnamed search then reaches template row 1.
    _manager->BeginAddAttrs("HOItem");
    _manager->AddAttr(Attr::Sound);
    _manager->EndAddAttrs();
    const Entry clonk = _manager->FindTemplateByAttr(Attribute(Attr::Sound, "clonk"), "");
    EXPECT_EQ(clonk.category, Util::String("HOItem"));
    EXPECT_EQ(clonk.row, 1);
}

TEST_F(CategoryManagerTest, LevelsReplaceDatasetsWhileTheIndexOnlyGrows) {
    _manager->LoadInstances("hall");
    // Held as a pointer of its own, not a reference, so the hall's dataset outlives the next load.
    // Its address cannot be reused meanwhile, which makes the later comparison of the two
    // addresses meaningful.
    const Ptr<Db::Dataset> hallItems = _manager->GetCategory("HOItem").instanceDataset;
    ASSERT_TRUE(hallItems.IsValid());
    EXPECT_EQ(hallItems->GetValueTable()->GetNumRows(), 3);
    EXPECT_FALSE(hallItems->GetValueTable()->IsModified());  // loaded rows are no changes to save
    EXPECT_EQ(Instances("HotSpot")->GetNumRows(), 2);
    EXPECT_FALSE(_manager->GetCategory("Picto").instanceDataset.IsValid());
    EXPECT_EQ(_manager->GetNumInstances(), 5);
    ASSERT_NE(_manager->GetAttrCategories(Attr::Name), nullptr);
    // The numbers are category indices: HOItem and HotSpot both have a Name column, while Picto
    // has no instance table and is left out.
    EXPECT_EQ(*_manager->GetAttrCategories(Attr::Name), Util::Array<int>({0, 1}));

    // The bracket: a new column filled with its default in the loaded rows;
    // a column the table has, or one declared twice, indexes the category once.
    _manager->BeginAddAttrs("HotSpot");
    _manager->AddAttr(Attr::W2DInputSize);
    _manager->AddAttr(Attr::Name);
    _manager->AddAttr(Attr::W2DInputSize);
    _manager->EndAddAttrs();
    const Ptr<Db::ValueTable>& spots = Instances("HotSpot");
    ASSERT_TRUE(spots->HasColumn(Attr::W2DInputSize));
    for (int row = 0; row < spots->GetNumRows(); row++) {
        EXPECT_EQ(spots->GetFloat4(Attr::W2DInputSize, row), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        // Declaring Name again must not reset it: the loaded rows keep their values, and only the
        // column that is really new gets defaults.
        EXPECT_EQ(spots->GetString(Attr::Name, row), Util::String(row == 0 ? "Door" : "Lamp"));
    }
    EXPECT_EQ(*_manager->GetAttrCategories(Attr::W2DInputSize), Util::Array<int>({1}));
    EXPECT_EQ(*_manager->GetAttrCategories(Attr::Name), Util::Array<int>({0, 1}));
    // The bracket also extends the table in the database, unlike CreateInstanceFromAttrs, whose
    // new columns stay in memory.
    EXPECT_TRUE(StoredTable("_Instance_HotSpot")->HasColumn(Attr::W2DInputSize));

    _manager->LoadInstances("study");
    EXPECT_NE(_manager->GetCategory("HOItem").instanceDataset.Get(), hallItems.Get());
    EXPECT_EQ(Instances("HOItem")->GetNumRows(), 2);
    EXPECT_EQ(Instances("HotSpot")->GetNumRows(), 1);
    // The index entry made in the hall is still there after the switch to the study; entries are
    // added by loads and brackets and not taken away by a level change.
    EXPECT_NE(_manager->GetAttrCategories(Attr::W2DInputSize), nullptr);
    EXPECT_EQ(*_manager->GetAttrCategories(Attr::HotSpotBehaviour), Util::Array<int>({1}));

    // A level without rows still gets datasets with every column.
    _manager->LoadInstances("garden");
    EXPECT_EQ(Instances("HOItem")->GetNumRows(), 0);
    EXPECT_TRUE(Instances("HOItem")->HasColumn(Attr::W2DVisible));
}

TEST_F(CategoryManagerTest, CreatesRowsFromTemplatesAttributesAndCopies) {
    _manager->LoadInstances("hall");
    const Ptr<Db::ValueTable>& items = Instances("HOItem");

    const Entry key = _manager->CreateInstance("HOItem", "key");
    ASSERT_TRUE(key.IsValid());
    // The hall filled rows 0 to 2, so the first created row is 3.
    EXPECT_EQ(key.row, 3);
    EXPECT_EQ(items->GetString(Attr::Name, key.row), Util::String("Key A"));
    // Two templates share the id; the first has this flag set and the second does not, so a true
    // value confirms, like the name, that the first was copied.
    EXPECT_TRUE(items->GetBool(Attr::W2DVisible, key.row));
    EXPECT_FALSE(items->HasColumn(Attr::Sound));  // only the instance table's columns are copied
    EXPECT_EQ(items->GetNewRowIndices(), Util::Array<int>({3}));

    // From attributes: a column the category never had is added, and earlier
    // rows read its default.
    const Entry made = _manager->CreateInstanceFromAttrs(
        "HOItem", Util::Array<Attribute>({Attribute(Attr::Name, "Vase"), Attribute(Attr::TestIntAttr, 7)}));
    EXPECT_EQ(items->GetInt(Attr::TestIntAttr, made.row), 7);
    // Row 0 was loaded before the column existed, so it reads the integer default 0.
    EXPECT_EQ(items->GetInt(Attr::TestIntAttr, 0), 0);
    EXPECT_EQ(items->GetString(Attr::Name, made.row), Util::String("Vase"));

    const Entry copy = _manager->CreateInstanceFromInstance(made);
    EXPECT_EQ(copy.valueTable.Get(), items.Get());
    EXPECT_EQ(items->GetString(Attr::Name, copy.row), Util::String("Vase"));

    // Into another category: with missing columns the copy carries them, and
    // lookups by them reach the target at once (the column made from
    // attributes indexes nothing until the next level load).
    const Entry moved = _manager->CopyInstanceToCategory(made, "HotSpot", true);
    EXPECT_EQ(moved.category, Util::String("HotSpot"));
    EXPECT_EQ(moved.valueTable->GetInt(Attr::TestIntAttr, moved.row), 7);
    const Util::Array<Entry> found = _manager->FindInstancesByAttr(Attribute(Attr::TestIntAttr, 7), true, false);
    // The row in HOItem that was copied from also holds 7, yet only the HotSpot copy is returned:
    // the index lists HotSpot alone under this attribute, so HOItem is not visited.
    ASSERT_EQ(found.Size(), 1);
    EXPECT_EQ(found[0].valueTable.Get(), moved.valueTable.Get());

    // A template of one category placed into another: the entry names the template's.
    const Entry lamp = _manager->CreateInstance("HOItem", "lamp", "HotSpot");
    EXPECT_EQ(lamp.category, Util::String("HOItem"));
    // An entry's category and table can thus belong to different categories; go by valueTable and
    // row to reach the new row, and by category to learn where its template came from.
    EXPECT_EQ(lamp.valueTable.Get(), Instances("HotSpot").Get());

    TestSupport::ReportRecorder recorder;
    EXPECT_FALSE(_manager->CreateInstance("HotSpot", "door").IsValid());  // no templates
    EXPECT_FALSE(_manager->CreateInstance("Picto", "x").IsValid());
    EXPECT_FALSE(_manager->CreateInstanceFromAttrs("Picto", {}).IsValid());
    EXPECT_FALSE(_manager->CreateInstanceFromInstance(Entry()).IsValid());
    EXPECT_FALSE(recorder.Printed().empty());
    // A wrong template id ends the program with code 3, whereas the cases above only give an
    // invalid entry. EXPECT_EXIT runs the call in a child process, so the manager here lives on
    // for the next check.
    EXPECT_EXIT(_manager->CreateInstance("HOItem", "nope"), ::testing::ExitedWithCode(3),
                "CategoryManager::CreateInstance\\(\\): template id 'nope' not found in category 'HOItem'!");

    const Entry dummy = _manager->CreateDummyInstance();
    EXPECT_EQ(dummy.category, Util::String("_Dummy"));
    EXPECT_EQ(dummy.row, 0);
}

TEST_F(CategoryManagerTest, FindsLoadedRowsThenDatabaseRowsOnce) {
    _manager->LoadInstances("hall");
    const Ptr<Db::ValueTable>& items = Instances("HOItem");

    // The second argument limits the search to loaded rows and the third stops it at the first
    // match. Here the matches are rows 1 and 2 of HOItem followed by row 1 of HotSpot, in category
    // order.
    const Util::Array<Entry> loaded = _manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), true, false);
    ASSERT_EQ(loaded.Size(), 3);
    EXPECT_EQ(loaded[0].category, Util::String("HOItem"));
    EXPECT_EQ(loaded[1].row, 2);
    EXPECT_EQ(loaded[2].category, Util::String("HotSpot"));
    // No category has this attribute at this point, so even a search that may use the database
    // finds nothing.
    EXPECT_TRUE(_manager->FindInstancesByAttr(Attribute(Attr::TestIntAttr, 0), false, false).IsEmpty());

    // A hit among the loaded rows ends a first-match search before the database.
    const Util::Array<Entry> first = _manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), false, true);
    ASSERT_EQ(first.Size(), 1);
    EXPECT_EQ(first[0].row, 1);
    // An unchanged row count is the evidence that the database was left alone, since its matches
    // would have been appended to this table.
    EXPECT_EQ(items->GetNumRows(), 3);

    // The study's lamp is appended to the hall's table, once.
    const Util::Array<Entry> all = _manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), false, false);
    ASSERT_EQ(all.Size(), 4);
    EXPECT_EQ(all[3].row, 3);
    EXPECT_EQ(items->GetString(Attr::Level, 3), Util::String("study"));
    EXPECT_TRUE(items->GetNewRowIndices().IsEmpty());  // found rows are not new rows
    // The study's lamp is now among the loaded rows, and the database search leaves out loaded
    // rows by guid. Without that, each repeat would append the lamp once more.
    EXPECT_EQ(_manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), false, false).Size(), 4);
    EXPECT_EQ(items->GetNumRows(), 4);

    const Util::Array<Entry> book = _manager->FindInstancesByAttrs(
        Util::Array<Attribute>({Attribute(Attr::Id, "book"), Attribute(Attr::Name, "Book")}), false, true);
    ASSERT_EQ(book.Size(), 1);
    // Only the study has the book, so it comes from the database and lands behind the three hall
    // rows and the appended lamp.
    EXPECT_EQ(book[0].row, 4);
    // One row has to satisfy all the attributes: the id and the name given here both occur, but
    // never together.
    EXPECT_TRUE(_manager->FindInstancesByAttrs(
                            Util::Array<Attribute>({Attribute(Attr::Id, "book"), Attribute(Attr::Name, "Lamp")}),
                            false, false)
                    .IsEmpty());

    // A column added in memory only is never sent to the database.
    _manager->CreateInstanceFromAttrs("HotSpot", Util::Array<Attribute>({Attribute(Attr::TestIntAttr, 3)}));
    // Not even the row just created is returned, because creating from attributes does not enter
    // HotSpot in the index under the new column.
    EXPECT_EQ(_manager->FindInstancesByAttr(Attribute(Attr::TestIntAttr, 3), false, false).Size(), 0);
}

// Each loaded match adds a "Guid" test to the database search: thousands of
// them must still make a statement SQLite takes, and past its parameter
// limit the search is skipped instead.
TEST_F(CategoryManagerTest, DatabaseSearchesExcludeManyLoadedRows) {
    _manager->LoadInstances("hall");
    const Ptr<Db::ValueTable>& items = Instances("HOItem");
    // Adds the rows straight to the value table and not through the manager. A row made without a
    // guid has nothing to tell it apart in the database.
    const auto addLamps = [&](int count, bool withGuids) {
        for (int i = 0; i < count; i++) {
            const int row = items->AddRow();
            items->SetString(Attr::Name, row, "Lamp");
            if (withGuids) {
                Util::Guid guid;
                guid.Generate();
                items->SetGuid(Attr::Guid, row, guid);
            }
        }
    };
    addLamps(2000, true);
    TestSupport::ReportRecorder recorder;
    // This is 2003, the three hall rows plus 2000. The search then gives 2002 loaded lamps, the
    // hot spot and the study's lamp, which is 2004.
    const int rowsBefore = items->GetNumRows();
    // Every lamp loaded (all rows but the key), the hot spot's, and the study's appended once.
    EXPECT_EQ(_manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), false, false).Size(), rowsBefore + 1);
    EXPECT_EQ(items->GetNumRows(), rowsBefore + 1);
    EXPECT_EQ(recorder.Printed(), "");

    // One parameter goes to the name; the hall's two lamps and the study's are loaded.
    addLamps(CategoryManager::kMaxQueryParameters - items->GetNumRows() + 1, false);
    // The table now has one row more than kMaxQueryParameters. All but the key are lamps, so their
    // guids alone use up the limit and the name goes one over. The total still equals the row
    // count, because the hot spot named Lamp makes up for the key.
    EXPECT_EQ(_manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), false, false).Size(),
              items->GetNumRows());
    EXPECT_NE(recorder.Printed().find("too many to leave out of a search"), std::string::npos);
}

TEST_F(CategoryManagerTest, DeletesAndSavesRows) {
    _manager->LoadInstances("hall");
    const Entry lamp = _manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), true, true)[0];
    _manager->DeleteInstance(lamp);
    _manager->DeleteInstance(lamp);
    // Each call adds a record to the manager's list, even for the same entry, while the value
    // table marks the row as deleted only once.
    EXPECT_EQ(_manager->GetDeletedInstances().Size(), 2);
    EXPECT_EQ(Instances("HOItem")->GetDeletedRowIndices(), Util::Array<int>({1}));
    // Deleted rows stay in the table but are passed over by searches, leaving the other hall lamp
    // and the hot spot.
    EXPECT_EQ(_manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), true, false).Size(), 2);

    const Entry key = _manager->CreateInstance("HOItem", "key");
    Util::Guid guid;
    guid.Generate();
    key.valueTable->SetGuid(Attr::Guid, key.row, guid);
    // LoadInstances selects rows by level, so without this value the saved row would not come back
    // with the hall. The guid set above is what identifies it after the reload.
    key.valueTable->SetString(Attr::Level, key.row, "hall");
    Instances("HotSpot")->SetString(Attr::Name, 0, "Gate");
    _manager->SaveInstances();
    EXPECT_TRUE(_manager->GetDeletedInstances().IsEmpty());
    _manager->SaveInstances();  // the kept change records write the same rows again

    // Loading again replaces the tables in memory, so the checks below see what was stored. Three
    // rows are expected: three loaded, less the deleted lamp, plus the new key, and no duplicates
    // from the second save.
    _manager->LoadInstances("hall");
    const Ptr<Db::ValueTable>& items = Instances("HOItem");
    ASSERT_EQ(items->GetNumRows(), 3);
    EXPECT_EQ(_manager->FindInstancesByAttr(Attribute(Attr::Guid, guid), true, false).Size(), 1);
    EXPECT_EQ(_manager->FindInstancesByAttr(Attribute(Attr::Name, "Lamp"), true, false).Size(), 2);
    EXPECT_EQ(Instances("HotSpot")->GetString(Attr::Name, 0), Util::String("Gate"));
}

TEST_F(CategoryManagerTest, TablesWithoutKeyWarnAndWithoutLevelAreFatal) {
    {
        // The block ends the life of this raw connection before the server opens the same file.
        GameTest::RawDb raw(Path("keyless.db4"));
        raw.Exec("CREATE TABLE _Instance_HOItem (\"_Level\" TEXT, \"Guid\" BLOB, \"Name\" TEXT, Stray TEXT)");
        raw.Exec("CREATE TABLE _Instance_HotSpot (\"Guid\" BLOB PRIMARY KEY, \"Name\" TEXT)");
    }
    OpenGameDb("keyless.db4");
    // The hot spots' table lacks "_Level": the query's fatal message shows the statement.
    EXPECT_EXIT(_manager->LoadInstances("hall"), ::testing::ExitedWithCode(3),
                "error compiling SQL statement:\nSELECT .* FROM \"_Instance_HotSpot\" WHERE \"_Level\"");
    {
        // The fatal load ran in a child process, so the test can go on here. Dropping the table
        // turns HotSpot into a category whose instance table is missing, which a load accepts.
        GameTest::RawDb raw(Path("keyless.db4"));
        raw.Exec("DROP TABLE _Instance_HotSpot");
    }
    OpenGameDb("keyless.db4");
    TestSupport::ReportRecorder recorder;
    _manager->LoadInstances("hall");
    EXPECT_NE(recorder.Printed().find("'_Instance_HOItem' has no primary key"), std::string::npos);
    // A column whose name matches no attribute must be left out, not added under the invalid
    // default id; of the four columns, _Level, Guid and Name remain.
    EXPECT_FALSE(Instances("HOItem")->HasColumn(Attr::AttrId()));
    EXPECT_EQ(Instances("HOItem")->GetNumColumns(), 3);  // the stray column is skipped
}

TEST_F(CategoryManagerTest, LevelOperationsCopyRenameAndDelete) {
    {
        GameTest::RawDb raw(Path("game.db4"));
        // The level operations need this table, which the fixture does not create. It is added to
        // the existing file, so the database is opened again afterwards.
        raw.Exec("CREATE TABLE _Instance_Levels (\"Id\" TEXT PRIMARY KEY ON CONFLICT REPLACE, \"Name\" TEXT)");
        raw.Exec("INSERT INTO _Instance_Levels VALUES ('hall', 'Hall')");
    }
    OpenGameDb("game.db4");
    EXPECT_TRUE(_manager->LevelExists("hall"));
    EXPECT_FALSE(_manager->LevelExists("attic"));

    _manager->CopyLevel("hall", "attic");
    EXPECT_TRUE(_manager->LevelExists("attic"));
    _manager->LoadInstances("attic");
    EXPECT_EQ(Instances("HOItem")->GetNumRows(), 3);
    // Copied rows must get new guids. Guid is the primary key and conflicts replace, so reusing
    // the old values would overwrite the hall's rows instead of adding the attic's.
    EXPECT_NE(Instances("HOItem")->GetGuid(Attr::Guid, 0), _manager->LoadLevelDatasets("hall")[0]
                                                                 ->GetValueTable()
                                                                 ->GetGuid(Attr::Guid, 0));

    _manager->RenameLevel("attic", "cellar");
    EXPECT_FALSE(_manager->LevelExists("attic"));
    EXPECT_TRUE(_manager->LevelExists("cellar"));
    // LoadLevelDatasets gives its datasets in category order, so 0 is HOItem and 1 is HotSpot; the
    // hall's two hot spots have come through both the copy and the rename.
    EXPECT_EQ(_manager->LoadLevelDatasets("cellar")[1]->GetValueTable()->GetNumRows(), 2);

    _manager->DeleteLevel("cellar");
    EXPECT_FALSE(_manager->LevelExists("cellar"));
    EXPECT_EQ(_manager->LoadLevelDatasets("cellar")[0]->GetValueTable()->GetNumRows(), 0);
    // The hall must keep its three items: deleting the renamed copy may touch only rows of that
    // level, not those it was copied from.
    EXPECT_EQ(_manager->LoadLevelDatasets("hall")[0]->GetValueTable()->GetNumRows(), 3);
}

} // namespace
