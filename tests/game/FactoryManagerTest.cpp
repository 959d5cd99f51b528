/*
 * Checks how the factory manager turns the blueprints file into entities, properties and managers.
 * The file is read when the manager is created, so errors in its form end the process there,
 * whereas class names are resolved only when something is built from them. Entities stand on rows
 * of the category tables: some tests pass an existing row, others let the factory make one or find
 * it by key. Loading the level also lets the blueprints declare the columns their properties need.
 */
#include "game/FactoryManager.h"

#include <gtest/gtest.h>

#include "game/GameWorld.h"
#include "game/GlobalAttrsManager.h"
#include "support/ReportRecorder.h"

#include <string>
#include <vector>

namespace {

class FactoryManagerTest : public GameTest::GameWorld {};

// Lists the class names in the order of the entity's properties, so comparing the result checks
// order and repeats as well as presence.
std::vector<std::string> ClassesOf(const Ptr<Game::Entity>& entity) {
    std::vector<std::string> names;
    for (const Ptr<Game::Property>& property : entity->GetProperties()) {
        names.push_back(property->GetClassName().AsCharPtr());
    }
    return names;
}

TEST_F(FactoryManagerTest, BuildsEntitiesFromTheFirstBlueprintOfTheirCategory) {
    Build();
    EXPECT_EQ(FactoryManager::Instance(), _factoryManager.Get());
    struct Case {
        const char* what;
        const char* category;
        // With remoteOnly set, only the entries marked createRemote are built.
        bool remoteOnly;
        std::vector<std::string> classes;
    };
    // For "Item", a full build gives three properties and a remote one just the render property
    // from the middle. With no marked entry, as for "HotSpot", the entity is still created, only
    // without properties.
    const Case cases[] = {
        {"same class twice, in file order", "Item", false,
         {"GameTest::RecordingProperty", "GameTest::RenderProperty", "GameTest::RecordingProperty"}},
        {"remote only", "Item", true, {"GameTest::RenderProperty"}},
        // The "Layout" child before it is skipped, and the second blueprint of the type is not used.
        {"first of two blueprints", "HotSpot", false, {"GameTest::QuietProperty"}},
        {"remote only without remote entries", "HotSpot", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CategoryManager::Entry row = Row(c.category, "lamp");
        Ptr<Game::Entity> entity =
            _factoryManager->CreateEntityByCategory(c.category, row.valueTable, row.row, c.remoteOnly);
        EXPECT_EQ(ClassesOf(entity), c.classes);
        EXPECT_EQ(entity->GetCategory(), Util::String(c.category));
        EXPECT_EQ(entity->GetRow(), row.row);
        // The factory only assembles; activating the entity is a separate step.
        EXPECT_FALSE(entity->IsActive());
        // The next case may build on the very same row, as the two "Item" cases do, so the entity
        // is taken apart first.
        Dismantle(entity);
    }
    const Util::Array<FactoryManager::Blueprint>& blueprints = _factoryManager->GetBlueprints();
    // Blueprints that build no entity, such as the second one for "HotSpot" or those of feature
    // units, are kept in the list as well.
    ASSERT_EQ(blueprints.Size(), 6);
    EXPECT_TRUE(blueprints[0].entries[1].createRemote);
    EXPECT_TRUE(blueprints[5].entries[1].createRemote);  // read and kept, though managers ignore it
}

TEST_F(FactoryManagerTest, BlueprintsDeclareTheirAttributesAndNameObsoleteCategories) {
    // The recorder has to exist before Build, because the messages are printed while the level
    // loads.
    TestSupport::ReportRecorder reports;
    Build();
    // Build loaded the level, which ran the declaration once per blueprint.
    const std::string printed = reports.Printed();
    // Neither type has a category in the level. The second belongs to a feature unit, which is
    // reported just like an entity's type.
    for (const char* type : {"Unplaced", "W2DGameFeatureUnit"}) {
        SCOPED_TRACE(type);
        EXPECT_NE(printed.find(std::string("Obsolete Category '") + type + "' in blueprints.xml\n"), std::string::npos);
    }
    EXPECT_EQ(printed.find("Obsolete Category 'Item'"), std::string::npos);
    // The recording property declares "Placeholder": for "Item", and for "HotSpot" through its
    // second blueprint, which builds no entity but still declares.
    EXPECT_TRUE(Row("Item", "key").valueTable->HasColumn(Attr::Placeholder));
    EXPECT_TRUE(Row("HotSpot", "lamp").valueTable->HasColumn(Attr::Placeholder));
    // The rows were there before the column, so they show its default, an empty string.
    EXPECT_EQ(Row("Item", "key").valueTable->GetString(Attr::Placeholder, Row("Item", "key").row), Util::String(""));
}

TEST_F(FactoryManagerTest, CreatesFeatureUnitManagersByClassName) {
    Build();
    Util::Array<Ptr<Game::Manager>> managers = _factoryManager->CreateManagers("W2DGameFeatureUnit");
    ASSERT_EQ(managers.Size(), 2);
    EXPECT_TRUE(managers[0]->IsA(GameTest::RecordingManager::RTTI));
    // Each entry yields an object of its own.
    EXPECT_NE(managers[0], managers[1]);
    // An unknown unit gives an empty list, unlike an unknown entity category, which ends the
    // process.
    EXPECT_TRUE(_factoryManager->CreateManagers("NoSuchUnit").IsEmpty());
}

TEST_F(FactoryManagerTest, NewRowsGetAGuidAndTheCurrentLevel) {
    Build();
    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    // The factory reads the level for new rows from this global attribute, so it must be set
    // before the entity is created.
    globals->SetString(Attr::CurrentLevel, "hall");
    Util::Array<Attr::Attribute> attrs;
    // Only the name is given; the level and the guid checked below are filled in by the factory.
    attrs.Append(Attr::Attribute(Attr::Name, "coin"));
    Ptr<Game::Entity> coin = _factoryManager->CreateEntityByAttrs("Item", attrs, false);
    EXPECT_EQ(coin->GetString(Attr::Name), Util::String("coin"));
    EXPECT_EQ(coin->GetString(Attr::Level), Util::String("hall"));
    // A default Guid is the unset value, so being different from it means one was generated.
    EXPECT_NE(coin->GetGuid(Attr::Guid), Util::Guid());
    Ptr<Game::Entity> copy = _factoryManager->CreateEntityByCopy(coin);
    EXPECT_EQ(copy->GetString(Attr::Name), Util::String("coin"));
    // The copy takes over the name but not the guid; with a shared guid, a search by it could no
    // longer tell the two apart.
    EXPECT_NE(copy->GetGuid(Attr::Guid), coin->GetGuid(Attr::Guid));
    // By key: the first row with the value.
    Ptr<Game::Entity> byGuid = _factoryManager->CreateEntityByGuid(coin->GetGuid(Attr::Guid));
    // No new row is made here: the entity is built on the row that the coin already uses.
    EXPECT_EQ(byGuid->GetRow(), coin->GetRow());
    for (const Ptr<Game::Entity>& entity : {coin, copy, byGuid}) {
        Dismantle(entity);
    }
}

TEST_F(FactoryManagerTest, WithoutBlueprintsFileTheListIsEmpty) {
    TestSupport::ReportRecorder reports;
    // A missing file is a valid setup: creation succeeds with no blueprints and prints nothing.
    Build(nullptr);
    EXPECT_TRUE(_factoryManager->GetBlueprints().IsEmpty());
    EXPECT_EQ(reports.Printed(), "");
}

using FactoryManagerDeathTest = FactoryManagerTest;

TEST_F(FactoryManagerDeathTest, BadBlueprintsEndTheProcessWithTheirMessage) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The shared opening leaves its root element unclosed, so each case has to supply the closing
    // tag. The broken XML case leaves it out on purpose.
    const std::string root = "<?xml version=\"1.0\"?>\n<BluePrints>\n";
    const Case cases[] = {
        {"wrong root", TestSupport::ReadFixture("game/blueprints-wrong-root.xml"),
         "FactoryManager::ParseBluePrints\\(\\): not a valid blueprints file!"},
        {"no type", root + "<Entity cppclass=\"Entity\"/></BluePrints>", "attribute 'type' doesn't exist"},
        {"no cppclass", root + "<FeatureUnit type=\"U\"/></BluePrints>", "attribute 'cppclass' doesn't exist"},
        {"not a bool", root + "<Entity type=\"Item\" cppclass=\"Entity\"><Property type=\"P\" createRemote=\"2\"/>"
                              "</Entity></BluePrints>",
         "Invalid string value for bool!"},
        {"broken XML", root + "<Entity type=\"Item\"", "blueprints.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is replaced first, since creating the manager is what reads it.
        UseBlueprints(c.text);
        EXPECT_EXIT(FactoryManager::Create(), ::testing::ExitedWithCode(3), c.message);
    }
}

TEST_F(FactoryManagerDeathTest, ClassesOfTheWrongKindOrUnknownEndTheProcess) {
    Build();
    // This text is well formed and has all required attributes, so the manager is created without
    // trouble. The bad class names only matter in the calls below.
    UseBlueprints("<?xml version=\"1.0\"?>\n<BluePrints>\n"
                  "<Entity type=\"Item\" cppclass=\"Entity\"><Property type=\"GameTest::RecordingManager\"/></Entity>"
                  "<Entity type=\"HotSpot\" cppclass=\"Thing\"/>"
                  "<FeatureUnit type=\"A\" cppclass=\"A\"><Manager type=\"GameTest::QuietProperty\"/></FeatureUnit>"
                  "<FeatureUnit type=\"B\" cppclass=\"B\"><Manager type=\"GameTest::NoSuchManager\"/></FeatureUnit>"
                  "</BluePrints>\n");
    // The manager made by Build still holds the old blueprints. It is detached from the unit and
    // released so that the new one reads the replaced file.
    _unit->RemoveManager(_factoryManager);
    _factoryManager = nullptr;
    Ptr<FactoryManager> factory = FactoryManager::Create();
    // The "HotSpot" and "Tree" cases use this "Item" row too, because they fail on the blueprint
    // before the kind of row could matter.
    const CategoryManager::Entry lamp = Row("Item", "lamp");
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and get the factory
        // and row as arguments.
        void (*call)(FactoryManager* factory, const CategoryManager::Entry& row);
        const char* message;
    };
    // When the class comes from a blueprint, the expected message also names the file; a direct
    // CreateProperty call has only the class to report.
    const Case cases[] = {
        {"manager as property",
         [](FactoryManager* f, const CategoryManager::Entry& r) { f->CreateEntityByCategory("Item", r.valueTable, r.row, false); },
         "FactoryManager::CreateProperty\\(\\): 'GameTest::RecordingManager' is not a property class!\nFile: "
         "'system:blueprints.xml'"},
        {"property by name", [](FactoryManager* f, const CategoryManager::Entry&) { f->CreateProperty("Game::Entity"); },
         "FactoryManager::CreateProperty\\(\\): 'Game::Entity' is not a property class!"},
        {"unregistered property", [](FactoryManager* f, const CategoryManager::Entry&) { f->CreateProperty("Nope"); },
         "Nope"},
        {"entity class", [](FactoryManager* f, const CategoryManager::Entry& r) { f->CreateEntityByCategory("HotSpot", r.valueTable, r.row, false); },
         "Managers::FactoryManager::CreateEntity\\(\\): unknown entity class name 'Thing'!"},
        {"no blueprint", [](FactoryManager* f, const CategoryManager::Entry& r) { f->CreateEntityByCategory("Tree", r.valueTable, r.row, false); },
         "Managers::FactoryManager::CreateEntityByCategory\\(Tree\\): category not found in blueprints.xml!"},
        {"property as manager", [](FactoryManager* f, const CategoryManager::Entry&) { f->CreateManagers("A"); },
         "FactoryManager::CreateManagers\\(\\): 'GameTest::QuietProperty' is not a manager class!"},
        {"unregistered manager", [](FactoryManager* f, const CategoryManager::Entry&) { f->CreateManagers("B"); },
         "Class: GameTest::NoSuchManager not exist!"},
        {"no row with the key", [](FactoryManager* f, const CategoryManager::Entry&) { f->CreateEntityByKeyAttr(Attr::Attribute(Attr::Name, "ghost")); },
         "FactoryManager::CreateEntityByKeyAttr\\(\\): failed to create entity by attr\\(Name,ghost\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every call exits in its own child process, so one factory serves all cases.
        EXPECT_EXIT(c.call(factory.Get(), lamp), ::testing::ExitedWithCode(3), c.message);
    }
}

} // namespace
