/*
 * Checks the input manager without running any mouse frames: the tests set the hovered or pressed
 * entity themselves and then call SendClick or one of the blocking switches. What comes out is
 * read from recording ports attached to entity dispatchers or to the manager itself. One fixture
 * builds its entities by hand on a bare value table, the other takes them from blueprints in a
 * game world. The remaining tests cover class registration, the messages' default values and the
 * feature unit's ownership of the manager.
 */
#include "gameplay/W2DInputManager.h"

#include "db/ValueTable.h"
#include "game/GameWorld.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputFeatureUnit.h"
#include "gameplay/W2DInputMessages.h"
#include "support/ClassRegistration.h"
#include "support/RecordingPort.h"

#include "foundation/core/Factory.h"

#include <gtest/gtest.h>

#include <functional>

namespace GameplayTest {

// Declares the "Container" column, as the contained-item property does.
class ContainedProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(GameplayTest::ContainedProperty);

public:
    void SetupDefaultAttributes() override { CategoryManager::Instance()->AddAttr(Attr::Container); }
};

// The blueprint text in W2DInputManagerWorld refers to this class by its string name, so the
// registered name and that text have to stay in step.
CORVANE_IMPLEMENT_CLASS(GameplayTest::ContainedProperty, "GPCP", Game::Property);

} // namespace GameplayTest

namespace {

namespace IF = W2DInputFeature;

TEST(W2DInputManagerTest, ClassesAndMessagesAreRegistered) {
    // Each row holds the class name, its four-character code and the name of its parent class.
    const TestSupport::RegisteredClass classes[] = {
        {"W2DInputManager", "W2IM", "Game::Manager"},
        {"W2DInputFeatureUnit", "WIFU", "FeatureUnit"},
        {"W2DInputFeature::Clicked", "CLKD", "Messaging::Message"},
        {"W2DInputFeature::EmptyClick", "_EMP", "Messaging::Message"},
        {"W2DInputFeature::DisabledClick", "DCLK", "Messaging::Message"},
        {"W2DInputFeature::MouseIn", "MSIN", "Messaging::Message"},
        {"W2DInputFeature::StartDrag", "STAD", "Messaging::Message"},
        {"W2DInputFeature::StopDrag", "STOD", "Messaging::Message"},
        {"W2DInputFeature::MouseOut", "MSOT", "Messaging::Message"},
        {"W2DInputFeature::Drop", "MDRP", "Messaging::Message"},
        {"W2DInputFeature::KeyPressed", "KEPR", "Messaging::Message"},
    };
    for (const TestSupport::RegisteredClass& c : classes) {
        TestSupport::ExpectRegistered(c);
    }
    // The temporary Ptr owns the new message until the end of the full expression, so reading the
    // field through it is valid.
    EXPECT_FALSE(Ptr<IF::Clicked>(IF::Clicked::Create())->fromInventory);
}

// Messages that only data names (DisabledClick, KeyPressed) come from the
// factory by name or code, with nil Guids and empty texts.
TEST(W2DInputManagerTest, InputMessagesAreCreatedByNameAndCodeWithTheirDefaults) {
    Core::Factory* factory = Core::Factory::Instance();
    for (const char* code : {"CLKD", "_EMP", "DCLK", "MSIN", "STAD", "STOD", "MSOT", "MDRP", "KEPR"}) {
        SCOPED_TRACE(code);
        // Goes round in a circle: the code creates an object, that object's own class name creates
        // a second one, and both must share one RTTI. "CLKD", for instance, has to lead to
        // W2DInputFeature::Clicked and back to the same class.
        Ptr<Core::RefCounted> byCode = factory->Create(Util::FourCC::FromString(code));
        ASSERT_TRUE(byCode.IsValid());
        Ptr<Core::RefCounted> byName = factory->Create(byCode->GetClassName());
        EXPECT_EQ(byName->GetRtti(), byCode->GetRtti());
        EXPECT_TRUE(byCode->IsA(Messaging::Message::RTTI));
    }
    // The factory hands back a base pointer, so the cast relies on the name really belonging to
    // Drop; the registration test above checks that pairing of name and class.
    Ptr<IF::Drop> drop = static_cast<IF::Drop*>(factory->Create(Util::String("W2DInputFeature::Drop")));
    EXPECT_FALSE(drop->itemGuid.IsValid());
    EXPECT_FALSE(drop->targetGuid.IsValid());
    EXPECT_TRUE(drop->itemName.IsEmpty());
    Ptr<IF::KeyPressed> key = static_cast<IF::KeyPressed*>(factory->Create(Util::FourCC::FromString("KEPR")));
    EXPECT_TRUE(key->key.IsEmpty());
    EXPECT_FALSE(Ptr<IF::StopDrag>(IF::StopDrag::Create())->guid.IsValid());
    EXPECT_FALSE(Ptr<IF::DisabledClick>(IF::DisabledClick::Create())->guid.IsValid());
}

// Entities on rows of one table, each with a port that records what its
// dispatcher receives.
class W2DInputManagerEntities : public ::testing::Test {
protected:
    // The columns must exist before Make adds its first row and writes both Guids. The destructor
    // undoes the activation in reverse, and empties the entity manager before deactivating it.
    W2DInputManagerEntities() {
        _table->BeginAddColumns();
        _table->AddColumn(Attr::Guid, false);
        _table->AddColumn(Attr::Container, false);
        _table->EndAddColumns();
        _entityManager->OnActivate();
        _manager->OnActivate();
    }
    ~W2DInputManagerEntities() override {
        _manager->OnDeactivate();
        _entityManager->RemoveAllEntities();
        _entityManager->OnDeactivate();
    }

    // Keeps the port next to its entity so that a test can read what the dispatcher delivered.
    struct Made {
        Ptr<Game::Entity> entity;
        Ptr<TestSupport::RecordingPort> port;
    };
    // Adds a row with a fresh Guid and the given container, nil by default. Category, table and
    // row are all set before the entity is attached, so the entity manager receives it with its
    // Guid already readable.
    Made Make(const char* category, const Util::Guid& container = Util::Guid()) {
        const int row = _table->AddRow();
        Util::Guid guid;
        guid.Generate();
        _table->SetGuid(Attr::Guid, row, guid);
        _table->SetGuid(Attr::Container, row, container);
        // The port registers for these two messages only, so exact comparisons of its received
        // list say nothing about other messages, such as MouseIn.
        Made made{Game::Entity::Create(), new TestSupport::RecordingPort(
                                              {&IF::Clicked::MessageId, &IF::MouseOut::MessageId})};
        made.entity->SetCategory(category);
        made.entity->SetValueTable(_table);
        made.entity->SetRow(row);
        made.port->onMessage = [this](const Ptr<Messaging::Message>& message) {
            if (message->CheckId(IF::Clicked::MessageId)) {
                _clickedGuids.push_back(message.Cast<IF::Clicked>()->guid);
            }
        };
        made.entity->GetDispatcher()->AttachPort(made.port);
        _entityManager->AttachEntity(made.entity);
        return made;
    }

    // Members are destroyed in reverse order, so the input manager goes before the entity manager,
    // and the table that backs the entities' rows goes last.
    Ptr<Db::ValueTable> _table = Db::ValueTable::Create();
    Ptr<EntityManager> _entityManager = EntityManager::Create();
    Ptr<W2DInputManager> _manager = W2DInputManager::Create();
    std::vector<Util::Guid> _clickedGuids;
};

TEST_F(W2DInputManagerEntities, AQuadIsAnEmptyClick) {
    Made quad = Make("Quad");
    // The empty click is expected at the manager's own port, not at the entity, so two ports are
    // watched: the quad's must stay empty while this one gets a single message.
    Ptr<TestSupport::RecordingPort> empty = new TestSupport::RecordingPort({&IF::EmptyClick::MessageId});
    _manager->AttachPort(empty);
    // Set beforehand to show that an empty click leaves the flag alone; a click that reaches an
    // entity clears it, as the container test below checks.
    _manager->lastPressEmpty = true;
    _manager->SetPressedEntity(quad.entity);
    _manager->SendClick();
    EXPECT_TRUE(quad.port->received.empty());
    EXPECT_EQ(empty->received, (std::vector<std::string>{"W2DInputFeature::EmptyClick"}));
    EXPECT_TRUE(_manager->lastPressEmpty);
}

// Two holds block the scene: a dialog's, a punishment's or a script's
// (SetInputEnabled), and the scene's own drag scroll (SetDragHold). Either
// sends the hovered entity its mouse-out when it blocks, once, and the other
// adds none while it holds too.
TEST_F(W2DInputManagerEntities, TurningInputOffSendsMouseOutToTheHoveredEntity) {
    // Gives both switches one meaning, true for blocked. SetInputEnabled works the other way
    // round, so its entry negates the argument.
    struct Hold {
        const char* name;
        std::function<void(W2DInputManager&, bool)> block;
    };
    const Hold holds[] = {
        {"input off", [](W2DInputManager& manager, bool on) { manager.SetInputEnabled(!on); }},
        {"drag hold", [](W2DInputManager& manager, bool on) { manager.SetDragHold(on); }},
    };
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.name);
        Made hovered = Make("Item");
        // The previous pass leaves its entity hovered, since blocking does not clear the hover.
        // Without this reset the second pass would start with a hovered entity and not test the
        // case of none.
        _manager->SetHoverEntity(nullptr);
        hold.block(*_manager, true);  // nothing hovered: nothing sent
        hold.block(*_manager, false);
        _manager->SetHoverEntity(hovered.entity);
        hold.block(*_manager, true);
        EXPECT_TRUE(_manager->IsInputBlocked());
        EXPECT_EQ(hovered.port->received, (std::vector<std::string>{"W2DInputFeature::MouseOut"}));
        EXPECT_EQ(_manager->GetHoverEntity(), hovered.entity);  // stays the hovered entity
        hold.block(*_manager, true);  // already blocked: no second mouse-out
        EXPECT_EQ(hovered.port->received.size(), 1u);
        hold.block(*_manager, false);
        EXPECT_FALSE(_manager->IsInputBlocked());
        EXPECT_EQ(hovered.port->received.size(), 1u);
    }
    // Overlaps the two holds: input off blocks, the drag joins, input on still leaves the drag,
    // and only its release unblocks. Across all four steps the entity gets one mouse-out, from the
    // first.
    Made hovered = Make("Item");
    _manager->SetHoverEntity(hovered.entity);
    _manager->SetInputEnabled(false);
    _manager->SetDragHold(true);
    _manager->SetInputEnabled(true);  // the drag still holds
    EXPECT_TRUE(_manager->IsInputBlocked());
    _manager->SetDragHold(false);
    EXPECT_FALSE(_manager->IsInputBlocked());
    EXPECT_EQ(hovered.port->received.size(), 1u);
}

// Items of the game world whose category declares "Container".
class W2DInputManagerWorld : public GameTest::GameWorld {
protected:
    W2DInputManagerWorld() {
        UseBlueprints(
            "<BluePrints><Entity type=\"Item\" cppclass=\"Entity\">"
            "<Property type=\"GameplayTest::ContainedProperty\"/></Entity></BluePrints>");
        Build(nullptr);
        _manager->OnActivate();
    }
    // Runs before the GameWorld destructor, so the input manager is deactivated while the world it
    // was activated in still stands.
    ~W2DInputManagerWorld() override { _manager->OnDeactivate(); }

    // The attached item, with a port that lists the Guids of its clicks.
    Ptr<Game::Entity> Item(const char* name) {
        Ptr<Game::Entity> entity = Make("Item", name);
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&IF::Clicked::MessageId});
        // The lambda keeps the name as a bare pointer and reads it when a click arrives, so
        // callers must pass text that outlives the port, as the string literals here do.
        port->onMessage = [this, name](const Ptr<Messaging::Message>& message) {
            _clicks.push_back(std::string(name) + ":" +
                              message.Cast<IF::Clicked>()->guid.AsString().AsCharPtr());
        };
        entity->GetDispatcher()->AttachPort(port);
        _entityManager->AttachEntity(entity);
        return entity;
    }
    // Builds the line the port is expected to log, with the entity's own Guid. It must keep the
    // same "name:guid" format as the lambda in Item.
    static std::string Click(const char* name, const Ptr<Game::Entity>& entity) {
        return std::string(name) + ":" + entity->GetGuid(Attr::Guid).AsString().AsCharPtr();
    }

    Ptr<W2DInputManager> _manager = W2DInputManager::Create();
    std::vector<std::string> _clicks;
};

// The key's container is the book's Guid, so one click on the key is logged twice, first by the
// key and then by the book. Each message carries the Guid of the entity that receives it, not that
// of the entity pressed.
TEST_F(W2DInputManagerWorld, AClickAlsoReachesAnExistingContainer) {
    Ptr<Game::Entity> book = Item("book");
    Ptr<Game::Entity> key = Item("key");
    key->SetGuid(Attr::Container, book->GetGuid(Attr::Guid));
    _manager->lastPressEmpty = true;
    _manager->SetPressedEntity(key);
    _manager->SendClick();
    EXPECT_FALSE(_manager->lastPressEmpty);
    EXPECT_EQ(_clicks, (std::vector<std::string>{Click("key", key), Click("book", book)}));

    _clicks.clear();
    Ptr<Game::Entity> lamp = Item("lamp");
    Util::Guid nowhere;
    // A freshly generated Guid is valid but matches no attached entity, which makes it a different
    // case from the nil container of the book. Both must end in a single click on the pressed
    // entity.
    nowhere.Generate();
    lamp->SetGuid(Attr::Container, nowhere);  // names no entity
    _manager->SetPressedEntity(lamp);
    _manager->SendClick();
    _manager->SetPressedEntity(book);  // a nil container
    _manager->SendClick();
    EXPECT_EQ(_clicks, (std::vector<std::string>{Click("lamp", lamp), Click("book", book)}));
}

// The unit creates its manager on activation and holds it as its only one. After deactivation the
// singleton itself must be gone, so the unit may not leave a reference behind.
TEST(W2DInputFeatureUnitTest, OwnsTheActiveInputManager) {
    Ptr<W2DInputFeatureUnit> unit = W2DInputFeatureUnit::Create();
    unit->OnActivate();
    // Stops the test here if there is no manager, because the next lines dereference it.
    ASSERT_TRUE(unit->GetInputManager().IsValid());
    EXPECT_EQ(W2DInputManager::Instance(), unit->GetInputManager().Get());
    EXPECT_TRUE(unit->GetInputManager()->IsActive());
    ASSERT_EQ(unit->GetManagers().Size(), 1);
    unit->OnDeactivate();
    EXPECT_FALSE(unit->GetInputManager().IsValid());
    EXPECT_FALSE(W2DInputManager::HasInstance());
}

} // namespace
