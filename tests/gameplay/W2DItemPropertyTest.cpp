/*
 * Checks how an item is taken by a click, how it follows the state of a drawer it is linked to,
 * and how a cheat key collects items. The tests attach entities through the small builders, drive
 * them with messages, key events and frame steps, then read the inventory, the sound list or the
 * message log. TakeSent returns the log and empties it, so a call whose result is dropped discards
 * what the setup caused. A linked item reports its state in the first Step after it was attached,
 * so the tests step before they expect anything of the link.
 */
#include "gameplay/W2DItemProperty.h"

#include "gameplay/InteractionWorld.h"
#include "graphics/input/Key.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Items carry the item property; the hot-spot row "lamp" stands in for a
// drawer an item may be linked to.
class W2DItemPropertyTest : public GameplayTest::InteractionWorld {
protected:
    // Items get the property under test and the hot spots' list stays empty, so nothing here moves
    // the lamp for the tests: they change its PositionStart themselves.
    W2DItemPropertyTest() : InteractionWorld("W2DGameFeature::W2DItemProperty", "") {}

    // The defaults describe an item that can be collected. The cheat test overrides one of them at
    // a time, so each refusal there has a single cause.
    Ptr<Game::Entity> Item(const char* name, bool enabled = true, const char* graphics = "items/thing") {
        return Attach("Item", name, [&](Game::Entity& entity) {
            entity.SetBool(Attr::W2DEnabled, enabled);
            entity.SetString(Attr::W2DGraphics, graphics);
        });
    }
    Ptr<Game::Entity> Drawer(bool atStart) {
        return Attach("HotSpot", "lamp", [&](Game::Entity& entity) { entity.SetBool(Attr::PositionStart, atStart); });
    }
    // Takes a bare Guid, so that a test can also link to an entity that does not exist. For a real
    // link the drawer has to be made first, because its Guid is the link.
    Ptr<Game::Entity> LinkedItem(const Util::Guid& link) {
        return Attach("Item", "book", [&](Game::Entity& entity) { entity.SetGuid(Attr::Link, link); });
    }
    // The result is dereferenced unchecked, so the entity must carry the property, and the
    // reference is good only while the entity keeps it.
    static W2DGameFeature::W2DItemProperty& Property(const Ptr<Game::Entity>& entity) {
        return *entity->FindProperty(W2DGameFeature::W2DItemProperty::RTTI).Cast<W2DGameFeature::W2DItemProperty>();
    }
    // The release reuses the event with its key code, so the key does not stay down and the cheat
    // test can press it a second time.
    void PressI() {
        Input::InputEvent event;
        event.SetType(Input::InputEvent::KeyDown);
        event.SetKeyCode(static_cast<uint32_t>(Input::Key::FromString("I")));
        _input->PutEvent(event);
        event.SetType(Input::InputEvent::KeyUp);
        _input->PutEvent(event);
    }
};

TEST_F(W2DItemPropertyTest, IsRegisteredUnderItsOwnNameWithThePropertyAsParent) {
    TestSupport::ExpectRegistered({"W2DGameFeature::W2DItemProperty", "WITP", "Game::Property"});
}

TEST_F(W2DItemPropertyTest, AClickTakesAnEnabledItemAndADisabledOneOnlySoundsEmpty) {
    Ptr<Game::Entity> key = Item("key");
    Send(key, ClickOn(key));
    EXPECT_EQ(_sounds->effects, Strings{"item_found"});
    ASSERT_EQ(_inventory->GetItems().Size(), 1);
    EXPECT_EQ(_inventory->GetItems()[0].guid, key->GetGuid(Attr::Guid));

    _sounds->effects.clear();
    Ptr<Game::Entity> lamp = Item("lamp", false);
    Send(lamp, ClickOn(lamp));
    Send(lamp, ClickOn(key));  // another entity's click: nothing
    EXPECT_EQ(_sounds->effects, Strings{"click_empty_2"});
    EXPECT_EQ(_inventory->GetItems().Size(), 1);

    // Configured names replace both defaults.
    _sounds->effects.clear();
    // The lamp was attached before these names were set and still plays the new one, so the names
    // are looked up at the click, not at activation.
    _config->SetString("sounds", "empty_click", "thud", false);
    _config->SetString("sounds", "part_found_effect", "chime", false);
    Send(lamp, ClickOn(lamp));
    Ptr<Game::Entity> book = Item("book");
    Send(book, ClickOn(book));
    EXPECT_EQ(_sounds->effects, (Strings{"thud", "chime"}));
}

TEST_F(W2DItemPropertyTest, ALinkedItemShowsOnlyWhileItsLinkIsAwayFromItsStart) {
    struct Case {
        bool atStart;
        const char* shown;
        const char* afterMove;
    };
    // With the drawer at its start the item is switched off, and moving the drawer away switches
    // it on; the second case runs the other way round.
    for (const Case c : {Case{true, "off", "on"}, Case{false, "on", "off"}}) {
        SCOPED_TRACE(c.atStart);
        Ptr<Game::Entity> drawer = Drawer(c.atStart);
        LinkedItem(drawer->GetGuid(Attr::Guid));
        TakeSent();
        Step();
        EXPECT_EQ(TakeSent(), (Strings{std::string("book Actions::SetEnable ") + c.shown,
                                       std::string("book W2DGraphicsFeature::SetVisibilityMsg ") + c.shown}));
        Step();  // attached once
        EXPECT_TRUE(TakeSent().empty());

        // A click on the drawer reaches the item through its port there.
        drawer->SetBool(Attr::PositionStart, !c.atStart);
        // The item reads PositionStart when the click arrives, so the attribute has to be changed
        // before the message is sent.
        Send(drawer, ClickOn(drawer));
        EXPECT_EQ(TakeSent(), (Strings{std::string("book Actions::SetEnable ") + c.afterMove,
                                       std::string("book W2DGraphicsFeature::SetVisibilityMsg ") + c.afterMove}));
        // Both cases attach the same two rows, so the first pair must be gone before the second is
        // made.
        _entityManager->RemoveAllEntities();
        TakeSent();
    }
}

TEST_F(W2DItemPropertyTest, ALinkThatNamesNoEntityNeverAttaches) {
    Util::Guid nowhere;
    nowhere.Generate();
    Ptr<Game::Entity> book = LinkedItem(nowhere);
    TakeSent();
    // Two frames, so that a repeated lookup is covered as well as the first one. The link itself
    // is kept, only the attachment is missing.
    Step();
    Step();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(Property(book).HasLink());
    EXPECT_FALSE(Property(book).IsLinkAttached());
}

TEST_F(W2DItemPropertyTest, WhileAMiniGameRunsTheLinkChangesNothing) {
    // A drawer away from its start would normally turn the item on in the first frame, so silence
    // here is due to the mini game.
    Ptr<Game::Entity> drawer = Drawer(false);
    LinkedItem(drawer->GetGuid(Attr::Guid));
    StartMiniGame();
    TakeSent();
    Step();
    Send(drawer, ClickOn(drawer));
    Ptr<W2DGameFeature::SetMovableState> state = W2DGameFeature::SetMovableState::Create();
    state->state = true;
    Send(drawer, state);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(W2DItemPropertyTest, TheIKeyCollectsEnabledItemsWithGraphicsOnlyInTheCheatMode) {
    // Ties the key that PressI sends to the property's own constant; if the constant changes, this
    // line fails and names the cause.
    EXPECT_EQ(Input::Key::FromString("I"), W2DGameFeature::ItemPropertyBase::kCheatKey);
    Ptr<Game::Entity> key = Item("key");
    Item("lamp", true, "");
    Item("book", false);

    PressI();
    Step();
    EXPECT_TRUE(_inventory->GetItems().IsEmpty());

    _interface->SetCheatMode(true);
    PressI();
    Step();
    ASSERT_EQ(_inventory->GetItems().Size(), 1);
    EXPECT_EQ(_inventory->GetItems()[0].guid, key->GetGuid(Attr::Guid));
}

} // namespace
