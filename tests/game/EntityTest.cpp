/*
 * Exercises a single entity without the entity manager: its properties and their hooks, its
 * message dispatcher, and its attributes, which are cells of a table row. Activation connects the
 * properties and makes the row point back to the entity; deactivation undoes all of this, so tests
 * that activate an entity by hand also deactivate it. Columns belong to the whole category, so an
 * attribute added through one entity appears in every row. Wrong use ends the process, which the
 * last test checks in child processes.
 */
#include "game/Entity.h"

#include <gtest/gtest.h>

#include "game/GameWorld.h"
#include "support/ClassRegistration.h"

#include <string>
#include <vector>

namespace {

using GameTest::HookLog;
using Log = std::vector<std::string>;

class EntityTest : public GameTest::GameWorld {};

// The property comes back unattached; its name is the prefix of whatever it logs.
Ptr<GameTest::RecordingProperty> Recording(const char* name) {
    Ptr<GameTest::RecordingProperty> property = GameTest::RecordingProperty::Create();
    property->name = name;
    return property;
}

TEST(EntityClassesTest, AreRegistered) {
    // Each row gives the class name, its four-character code and its parent class.
    const TestSupport::RegisteredClass classes[] = {
        {"Game::Entity", "GAEN", "Core::RefCounted"},
        {"Game::Property", "GAPR", "Messaging::Port"},
        {"EntityManager", "MENT", "Game::Manager"},
        {"FactoryManager", "MFAM", "Game::Manager"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
}

TEST(EntityClassesTest, UniqueIdsOnlyGrow) {
    Ptr<Game::Entity> first = Game::Entity::Create();
    const uint32_t firstId = first->GetUniqueId();
    // The first entity is released before the second is made, so an id that went back into use
    // would show up. The exact step of 1 also relies on no other entity being created in between.
    first = nullptr;
    Ptr<Game::Entity> second = Game::Entity::Create();
    EXPECT_GT(firstId, 0u);
    EXPECT_EQ(second->GetUniqueId(), firstId + 1);  // a released id is not given again
}

TEST_F(EntityTest, HooksRunInTheirOrderAndTheRowPointsBack) {
    Build();
    const CategoryManager::Entry row = Row("Item", "key");
    // The entity is put together by hand so that it carries just the two properties below.
    // Category, table and row must be set before OnActivate, which writes the entity into the row.
    Ptr<Game::Entity> entity = Game::Entity::Create();
    entity->SetCategory("Item");
    entity->SetValueTable(row.valueTable);
    entity->SetRow(row.row);
    Ptr<GameTest::RecordingProperty> a = Recording("a");
    Ptr<GameTest::RecordingProperty> b = Recording("b");
    entity->AttachProperty(a);
    entity->AttachProperty(b);
    // The back pointer is set by attaching, not by activating.
    EXPECT_EQ(a->GetEntity(), entity);

    entity->OnActivate();
    EXPECT_TRUE(entity->IsActive());
    // Message setup finishes for all properties first. Callbacks and activation then go in pairs,
    // so a is already active before b has registered its callbacks.
    EXPECT_EQ(HookLog(), (Log{"a.messages", "b.messages", "a.callbacks", "a.activate", "b.callbacks", "b.activate"}));
    EXPECT_EQ(row.valueTable->GetRowUserData(row.row), entity.Get());

    HookLog().clear();
    // Deactivation takes the entity apart: it loses its properties, table and row, and would have
    // to be set up again before another use. The local pointers keep a and b alive for the checks
    // below.
    entity->OnDeactivate();
    EXPECT_EQ(HookLog(), (Log{"a.deactivate", "b.deactivate"}));
    EXPECT_TRUE(entity->GetProperties().IsEmpty());
    EXPECT_EQ(a->GetEntity(), nullptr);
    EXPECT_FALSE(a->IsActive());
    // The row must forget the entity, or a later lookup would follow a pointer to an object that
    // may be gone.
    EXPECT_EQ(row.valueTable->GetRowUserData(row.row), nullptr);
    // A row of -1 stands for no row.
    EXPECT_EQ(entity->GetRow(), -1);
    EXPECT_FALSE(entity->GetValueTable().IsValid());

    // Inactive and empty: these reach nobody.
    HookLog().clear();
    entity->OnLoad();
    entity->OnStart();
    entity->OnSave();
    EXPECT_TRUE(HookLog().empty());
}

TEST_F(EntityTest, CallbacksReachOnlyRegisteredProperties) {
    Build();
    Ptr<Game::Entity> entity = Game::Entity::Create();
    Ptr<GameTest::RecordingProperty> all = Recording("all");
    Ptr<GameTest::RenderProperty> render = GameTest::RenderProperty::Create();
    entity->AttachProperty(GameTest::QuietProperty::Create());
    entity->AttachProperty(all);
    entity->AttachProperty(render);
    entity->OnActivate();
    // Registering again changes nothing.
    entity->RegisterPropertyCallback(render, Game::Entity::Render);
    // The two are "all" and the render property; had the repeated registration counted, there
    // would be three. For BeginFrame only "all" is registered.
    EXPECT_EQ(entity->GetCallbackProperties(Game::Entity::Render).Size(), 2);
    EXPECT_EQ(entity->GetCallbackProperties(Game::Entity::BeginFrame).Size(), 1);

    HookLog().clear();
    entity->OnBeginFrame();
    entity->OnRender();
    entity->OnLoseActivity();  // nobody registered: nothing runs
    EXPECT_EQ(HookLog(), (Log{"all.begin", "all.render", "render.render"}));
    entity->OnDeactivate();
}

TEST_F(EntityTest, MessagesReachTheAcceptingPropertiesOnce) {
    Build();
    Ptr<Game::Entity> entity = Game::Entity::Create();
    entity->AttachProperty(Recording("a"));
    // It sits between the two recorders to show that a property which does not accept the message
    // neither receives it nor stops it from reaching the next one.
    entity->AttachProperty(GameTest::QuietProperty::Create());
    entity->AttachProperty(Recording("b"));
    entity->OnActivate();
    HookLog().clear();
    entity->GetDispatcher()->HandleMessage(new GameTest::PokeMessage);
    // Nobody accepts a plain message: dropped without error.
    entity->GetDispatcher()->HandleMessage(new Messaging::Message);
    EXPECT_EQ(HookLog(), (Log{"a.poke", "b.poke"}));
    entity->OnDeactivate();
}

TEST(EntityClassesTest, FindPropertyFollowsTheRegistry) {
    Ptr<Game::Entity> entity = Game::Entity::Create();
    Ptr<Game::Property> quiet = GameTest::QuietProperty::Create();
    Ptr<Game::Property> render = GameTest::RenderProperty::Create();
    entity->AttachProperty(quiet);
    entity->AttachProperty(render);
    // The search goes in attach order and accepts derived classes: every property is a
    // Game::Property, so the first one wins. The render property is found under RecordingProperty
    // because it derives from it, while the quiet one before it does not match.
    EXPECT_EQ(entity->FindProperty(Game::Property::RTTI), quiet);
    EXPECT_EQ(entity->FindProperty(GameTest::RecordingProperty::RTTI), render);
    EXPECT_EQ(entity->FindProperty(GameTest::MisregisteredProperty::RTTI), nullptr);
    // This entity was never activated, so its properties are taken off one at a time instead of by
    // OnDeactivate.
    entity->RemoveProperty(quiet);
    entity->RemoveProperty(render);
}

TEST_F(EntityTest, AttributesAreTheCellsOfTheRow) {
    Build();
    Ptr<Game::Entity> entity = Make("Item", "lamp");
    EXPECT_TRUE(entity->HasAttr(Attr::Name));
    EXPECT_FALSE(entity->HasAttr(Attr::W2DVisible));
    EXPECT_EQ(entity->GetString(Attr::Name), Util::String("lamp"));
    entity->SetAttr(Attr::Attribute(Attr::Name, "oil lamp"));
    EXPECT_EQ(entity->GetAttr(Attr::Name).GetString(), Util::String("oil lamp"));
    // Finding the row under its new name proves that the write went to the table and not to a copy
    // held by the entity.
    EXPECT_EQ(Row("Item", "oil lamp").row, entity->GetRow());
    Util::Guid guid;
    guid.Generate();
    entity->SetGuid(Attr::Guid, guid);
    EXPECT_EQ(entity->GetAttr(Attr::Guid).GetGuid(), guid);
}

TEST_F(EntityTest, AddDeclaresAMissingColumnForTheWholeCategory) {
    Build();
    Ptr<Game::Entity> entity = Make("Item", "lamp");
    const Ptr<Db::ValueTable> items = entity->GetValueTable();
    const int columns = items->GetNumColumns();
    entity->AddString(Attr::Name);  // present: nothing to declare
    EXPECT_EQ(items->GetNumColumns(), columns);

    // The name is changed before the new column arrives, so the check further down can show that
    // adding a column keeps existing values.
    entity->SetString(Attr::Name, "oil lamp");
    entity->AddBool(Attr::W2DVisible);
    ASSERT_TRUE(entity->HasAttr(Attr::W2DVisible));
    // All rows of the category gain the column, not just the lamp's, and each starts with the
    // default.
    for (int row = 0; row < items->GetNumRows(); row++) {
        EXPECT_FALSE(items->GetBool(Attr::W2DVisible, row));
    }
    EXPECT_EQ(entity->GetString(Attr::Name), Util::String("oil lamp"));
    ASSERT_NE(_categoryManager->GetAttrCategories(Attr::W2DVisible), nullptr);
    // The category manager's own list of who has which attribute is kept in step: exactly one
    // category, index 0.
    EXPECT_EQ(*_categoryManager->GetAttrCategories(Attr::W2DVisible), Util::Array<int>({0}));

    // Inside a bracket: of the entity's category it joins it; of another
    // category that one stays selected for the declarations that follow.
    _categoryManager->BeginAddAttrs("Item");
    entity->AddInt(Attr::BaseOpacity);
    _categoryManager->EndAddAttrs();
    _categoryManager->BeginAddAttrs("HotSpot");
    // The column goes to the entity's category "Item" although "HotSpot" is open. The next AddAttr
    // still lands in "HotSpot", so W2DInputSize and Sound end up in different tables.
    entity->AddFloat4(Attr::W2DInputSize);
    _categoryManager->AddAttr(Attr::Sound);
    _categoryManager->EndAddAttrs();
    EXPECT_TRUE(entity->HasAttr(Attr::BaseOpacity));
    EXPECT_TRUE(entity->HasAttr(Attr::W2DInputSize));
    EXPECT_FALSE(entity->HasAttr(Attr::Sound));
    const Ptr<Db::ValueTable> spots = _categoryManager->GetCategory("HotSpot").instanceDataset->GetValueTable();
    EXPECT_TRUE(spots->HasColumn(Attr::Sound));
    EXPECT_FALSE(spots->HasColumn(Attr::W2DInputSize));
    EXPECT_EQ(entity->GetFloat4(Attr::W2DInputSize), Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
}

// A property that keeps a column index reads and writes the very cells the
// accessors by attribute do, also after the category gained columns.
TEST_F(EntityTest, ColumnIndicesReachTheCellsOfTheAttributes) {
    Build();
    Ptr<Game::Entity> entity = Make("Item", "lamp");
    // A missing column gives -1 instead of an error, and so does an entity that has no table at
    // all.
    EXPECT_EQ(entity->FindColumn(Attr::W2DVisible), -1);
    const Ptr<Game::Entity> rowless = Game::Entity::Create();
    EXPECT_EQ(rowless->FindColumn(Attr::Name), -1);
    entity->AddMatrix44(Attr::Transform);
    const int transform = entity->FindColumn(Attr::Transform);
    ASSERT_GE(transform, 0);
    const Math::matrix44 moved = Math::matrix44::translation(3.0f, 4.0f, 5.0f);
    entity->SetMatrix44At(transform, moved);
    EXPECT_EQ(entity->GetMatrix44(Attr::Transform), moved);
    EXPECT_EQ(entity->GetMatrix44At(transform), moved);

    // A second column is added after the first index was taken. That index has to stay the same
    // and still reach the same cell, or a property holding it would read another attribute.
    entity->AddInt(Attr::BaseOpacity);
    const int opacity = entity->FindColumn(Attr::BaseOpacity);
    ASSERT_GE(opacity, 0);
    EXPECT_EQ(entity->FindColumn(Attr::Transform), transform);
    EXPECT_EQ(entity->GetMatrix44At(transform), moved);
    // Written by index and read by attribute, then the other way round, so neither path can be
    // working on its own copy.
    entity->SetIntAt(opacity, 128);
    EXPECT_EQ(entity->GetInt(Attr::BaseOpacity), 128);
    entity->SetInt(Attr::BaseOpacity, 64);
    EXPECT_EQ(entity->GetIntAt(opacity), 64);
}

using EntityDeathTest = EntityTest;

TEST_F(EntityDeathTest, SetupErrorsAreFatal) {
    Build();
    Ptr<Game::Entity> entity = Make("Item", "lamp");
    // The property is a fresh one that was never attached; taking it off is an error, not a silent
    // no-op.
    EXPECT_EXIT(entity->RemoveProperty(GameTest::QuietProperty::Create()), ::testing::ExitedWithCode(3),
                "Entity::RemoveProperty: Property 'GameTest::QuietProperty' does not exist on entity!");
    EXPECT_EXIT(entity->GetBool(Attr::W2DVisible), ::testing::ExitedWithCode(3),
                "Game::Entity::GetBool\\(\\): entity of category 'Item' has no attribute 'W2DVisible'!");
    // An index of -1 has no column to name, so the message prints "(none)" in its place.
    EXPECT_EXIT(entity->GetIntAt(-1), ::testing::ExitedWithCode(3),
                "Game::Entity::GetInt\\(\\): entity of category 'Item' has no attribute '\\(none\\)'!");
    entity->AddMatrix44(Attr::Transform);
    const int transform = entity->FindColumn(Attr::Transform);
    const int row = entity->GetRow();
    // The number of rows is the first index past the end: with 4 rows the valid ones are 0 to 3,
    // and 4 is out. The column is valid here, so the row alone causes the exit.
    entity->SetRow(entity->GetValueTable()->GetNumRows());
    EXPECT_EXIT(entity->GetMatrix44At(transform), ::testing::ExitedWithCode(3),
                "Game::Entity::GetMatrix44\\(\\): entity of category 'Item' has no attribute 'Transform'!");
    // The real row is put back so that the entity is whole again when the test ends.
    entity->SetRow(row);
    Ptr<Game::Entity> wrong = Game::Entity::Create();
    wrong->AttachProperty(GameTest::MisregisteredProperty::Create());
    wrong->OnActivate();
    // The property is registered for rendering, but the call ends up in the base class hook, which
    // ends the process. Only the child exits, so the deactivation below still runs here.
    EXPECT_EXIT(wrong->OnRender(), ::testing::ExitedWithCode(3),
                "Property::OnRender\\(\\) called \\(callback setup error\\?\\)");
    wrong->OnDeactivate();
}

} // namespace
