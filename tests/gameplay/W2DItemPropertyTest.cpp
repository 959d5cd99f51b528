#include "gameplay/W2DItemProperty.h"

#include "gameplay/InteractionWorld.h"
#include "graphics/input/Key.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

namespace {

using GameplayTest::InteractionWorld;
using Strings = std::vector<std::string>;

class W2DItemPropertyTest : public InteractionWorld {
protected:
    Ptr<Game::Entity> Item(const Options& options = Options()) {
        return Make(Ptr<Game::Property>(W2DGameFeature::W2DItemProperty::Create()), options);
    }
    Ptr<Game::Entity> LinkedItem(const Ptr<Game::Entity>& drawer) {
        Options options;
        options.name = "ring";
        return Make(Ptr<Game::Property>(W2DGameFeature::W2DItemProperty::Create()), options,
                    [&](Db::ValueTable& table, int row) { table.SetGuid(Attr::Link, row, drawer->GetGuid(Attr::Guid)); });
    }
    Ptr<Game::Entity> Drawer(bool atStart) {
        Options options;
        options.name = "drawer";
        return Make(Ptr<Game::Property>(), options,
                    [&](Db::ValueTable& table, int row) { table.SetBool(Attr::PositionStart, row, atStart); });
    }
    void PressI() {
        Input::InputEvent event;
        event.SetType(Input::InputEvent::KeyDown);
        event.SetKeyCode(static_cast<uint32_t>(Input::Key::FromString("I")));
        _input->PutEvent(event);
    }
};

TEST_F(W2DItemPropertyTest, IsRegisteredUnderItsOwnNameWithTheBaseAsParent) {
    TestSupport::ExpectRegistered({"W2DGameFeature::W2DItemProperty", "WITP", "Game::Property"});
}

TEST_F(W2DItemPropertyTest, AClickTakesAnEnabledItemAndADisabledOneOnlySoundsEmpty) {
    Ptr<Game::Entity> key = Item();
    Send(key, ClickOn(key));
    EXPECT_EQ(_sounds->effects, Strings{"item_found"});
    ASSERT_EQ(_inventory->GetItems().Size(), 1);
    EXPECT_EQ(_inventory->GetItems()[0].guid, key->GetGuid(Attr::Guid));

    _sounds->effects.clear();
    Options off;
    off.enabled = false;
    Ptr<Game::Entity> locked = Item(off);
    Send(locked, ClickOn(locked));
    EXPECT_EQ(_sounds->effects, Strings{"click_empty_2"});
    EXPECT_EQ(_inventory->GetItems().Size(), 1);

    // Configured names replace both defaults.
    _sounds->effects.clear();
    _config->SetString("sounds", "empty_click", "thud", false);
    _config->SetString("sounds", "part_found_effect", "chime", false);
    Send(locked, ClickOn(locked));
    Ptr<Game::Entity> coin = Item();
    Send(coin, ClickOn(coin));
    EXPECT_EQ(_sounds->effects, (Strings{"thud", "chime"}));
}

TEST_F(W2DItemPropertyTest, ALinkedItemShowsOnlyWhileItsLinkIsAwayFromItsStart) {
    struct Case {
        bool atStart;
        const char* expected;
    };
    for (const Case c : {Case{true, "off"}, Case{false, "on"}}) {
        SCOPED_TRACE(c.atStart);
        Ptr<Game::Entity> drawer = Drawer(c.atStart);
        Ptr<Game::Entity> ring = LinkedItem(drawer);
        TakeSent();
        Step();
        EXPECT_EQ(TakeSent(), (Strings{std::string("ring Actions::SetEnable ") + c.expected,
                                       std::string("ring W2DGraphicsFeature::SetVisibilityMsg ") + c.expected}));
        Step();  // attached once
        EXPECT_TRUE(TakeSent().empty());

        // A click on the drawer reaches the item through its port there.
        drawer->SetBool(Attr::PositionStart, !c.atStart);
        Send(drawer, ClickOn(drawer));
        EXPECT_EQ(TakeSent().size(), 2u);
        _entityManager->RemoveAllEntities();
    }
}

TEST_F(W2DItemPropertyTest, ALinkThatNamesNoEntityNeverAttaches) {
    Util::Guid nowhere;
    nowhere.Generate();
    Ptr<Game::Entity> ring = Make(Ptr<Game::Property>(W2DGameFeature::W2DItemProperty::Create()), Options(),
                                  [&](Db::ValueTable& table, int row) { table.SetGuid(Attr::Link, row, nowhere); });
    TakeSent();
    Step();
    Step();
    EXPECT_TRUE(TakeSent().empty());
    auto property = ring->FindProperty(W2DGameFeature::W2DItemProperty::RTTI).Cast<W2DGameFeature::W2DItemProperty>();
    EXPECT_TRUE(property->HasLink());
    EXPECT_FALSE(property->IsLinkAttached());
}

TEST_F(W2DItemPropertyTest, WhileAMiniGameRunsTheLinkChangesNothing) {
    Ptr<Game::Entity> drawer = Drawer(false);
    Ptr<Game::Entity> ring = LinkedItem(drawer);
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
    EXPECT_EQ(Input::Key::FromString("I"), W2DGameFeature::ItemPropertyBase::kCheatKey);
    Ptr<Game::Entity> key = Item();
    Options bare;
    bare.graphics = "";
    Item(bare);
    Options off;
    off.enabled = false;
    Item(off);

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
