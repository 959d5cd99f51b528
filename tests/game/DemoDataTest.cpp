#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "attr/Attribute.h"
#include "db/ValueTable.h"
#include "game/CategoryManager.h"
#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"
#include "game/GlobalAttrsManager.h"

namespace {

// The demo databases the build makes from data/db: a copy of the game
// database, since the managers may write to it, and the static one as built.
class DemoDataTest : public GameTest::GameDbFixture {
protected:
    void SetUp() override {
        const std::string db = std::string(CORVANE_BUILD_DIR) + "/datatree/export/db/";
        ASSERT_TRUE(std::filesystem::exists(db + "static.db4")) << "the data tree is built with the tests";
        std::filesystem::copy_file(db + "game.db4", Path("game.db4"));
        ASSERT_TRUE(_server->OpenStaticDatabase((db + "static.db4").c_str()));
        OpenGameDb("game.db4");
    }
};

TEST_F(DemoDataTest, CategoriesAndLevelsLoad) {
    Ptr<CategoryManager> categories = CategoryManager::Create();
    _unit->AttachManager(categories);
    const char* const names[] = {"Background", "HOItem", "Item", "HotSpot", "Picto", "MiniGame"};
    // Then "Tree", whose rows only group the others; the part files of the
    // levels add theirs after it.
    ASSERT_GE(categories->GetNumCategories(), 7);
    EXPECT_EQ(categories->GetCategoryByIndex(6).name, Util::String("Tree"));
    for (const char* added : {"SwitchSpot", "Movable", "Container"}) {
        EXPECT_EQ(categories->GetCategory(added).instanceTable, "_Instance_" + Util::String(added));
    }
    for (int i = 0; i < 6; i++) {
        const CategoryManager::Category& category = categories->GetCategoryByIndex(i);
        EXPECT_EQ(category.name, Util::String(names[i]));
        EXPECT_EQ(category.instanceTable, "_Instance_" + Util::String(names[i]));
    }
    // The demo makes no entity from a template.
    EXPECT_FALSE(categories->GetCategory("HOItem").templateDataset.IsValid());

    // The hall has no parts-panel picture, the study no hot spot.
    const std::pair<const char*, std::vector<const char*>> held[] = {
        {"hall", {"Background", "HOItem", "Item", "HotSpot", "MiniGame"}},
        {"study", {"Background", "HOItem", "Item", "Picto", "MiniGame"}},
    };
    for (const auto& [level, kinds] : held) {
        categories->LoadInstances(level);
        for (const char* name : kinds) {
            SCOPED_TRACE(std::string(level) + " " + name);
            const Ptr<Db::Dataset>& rows = categories->GetCategory(name).instanceDataset;
            ASSERT_TRUE(rows.IsValid());
            EXPECT_GT(rows->GetValueTable()->GetNumRows(), 0);
        }
    }
}

TEST_F(DemoDataTest, ANewGameStartsWithTheTutorial) {
    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    _unit->AttachManager(globals);
    ASSERT_TRUE(globals->attributes.HasAttr(Attr::Tutorial));
    EXPECT_TRUE(globals->attributes.GetAttr(Attr::Tutorial).GetBool());
}

} // namespace
