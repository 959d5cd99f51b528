#include "game/CategoryManager.h"

#include <gtest/gtest.h>

#include "db/Sqlite3Factory.h"
#include "foundation/util/Array.h"

namespace {

TEST(CategoryManagerTest, EmptyEntryAndEntryOfARow) {
    CategoryManager::Entry empty;
    EXPECT_TRUE(empty.category.IsEmpty());
    EXPECT_FALSE(empty.valueTable.IsValid());
    EXPECT_EQ(empty.row, -1);

    Ptr<Db::ValueTable> table = Db::ValueTable::Create();
    {
        Util::String name("HOItems");
        CategoryManager::Entry entry(name, table, 3);
        name = "changed";  // the entry holds its own copy
        EXPECT_EQ(entry.category, Util::String("HOItems"));
        EXPECT_EQ(entry.valueTable.Get(), table.Get());
        EXPECT_EQ(entry.row, 3);
        EXPECT_EQ(table->GetRefCount(), 2);

        Util::Array<CategoryManager::Entry> entries;
        entries.Append(entry);
        EXPECT_EQ(table->GetRefCount(), 3);
    }
    EXPECT_EQ(table->GetRefCount(), 1);
}

TEST(CategoryManagerTest, CategoryCopiesShareTheDatasets) {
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

} // namespace
