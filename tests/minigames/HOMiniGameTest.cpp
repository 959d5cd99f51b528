/*
 * Drives a hidden-object game from its table row through load, start, clicks, save and reload.
 * Rows are written first, then the manager loads them, and messages sent to the manager or the
 * game change which items count as found. Starting hides the level's ordinary items and shows the
 * searched ones, on attached entities by messages and on another level by updating stored rows.
 * Winning reverses what was hidden, which is why the hidden items are part of the saved state.
 */
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "minigames/HOMiniGame.h"
#include "minigames/MiniGameWorld.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

// Joins the Guid texts with ";" in the order given; no numbers give an empty string, the item list
// of a game with nothing to find.
std::string GuidList(std::initializer_list<int> numbers) {
    std::string text;
    for (int n : numbers) {
        text += (text.empty() ? "" : ";") + NumberedGuidText(n);
    }
    return text;
}

// Adds to the shared world the helpers that load a game by name, click an item and read back its
// row.
class HOMiniGameTest : public MiniGamesTest::MiniGameWorld {
protected:
    // Loads the table through the manager and answers the named game.
    Ptr<HOMiniGame> Load(const char* name) {
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName(name);
        // The validity test comes first, so the type is not asked of an invalid pointer.
        EXPECT_TRUE(game.IsValid() && game->IsA(HOMiniGame::RTTI));
        return game.Cast<HOMiniGame>();
    }
    void Click(int item) {
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = NumberedGuid(item);
        _miniGames->HandleMessage(click.Cast<Messaging::Message>());
    }
    // Attaches a stored item as an entity, with its enabled flag overridden before use so that a
    // test can make it unclickable.
    Ptr<Game::Entity> HOItem(const char* name, bool enabled = true) {
        return Attach("HOItem", name, [&](Game::Entity& entity) { entity.SetBool(Attr::W2DEnabled, enabled); });
    }
    // The columns of a row come back as one string joined by "|", for example
    // "completed|...|kept".
    Strings StoredRow(int guid, const char* columns) {
        return Stored(std::string("SELECT ") + columns + " FROM _Instance_MiniGame WHERE Guid = " +
                      TestSupport::NumberedGuidSql(guid));
    }
};

TEST_F(HOMiniGameTest, IsRegisteredAsTheHiddenObjectGame) {
    TestSupport::ExpectRegistered({"HOMiniGame", "WHMG", "MiniGame"});
}

TEST_F(HOMiniGameTest, APickedUpItemCountsAsFoundAndFindingTheOthersWinsAndRestoresTheItems) {
    // The book is item 43; without its row it counts as picked up when the game loads.
    Exec("DELETE FROM _Instance_HOItem WHERE Name = 'book'");
    // The list is given out of order on purpose of the checks below: the game holds it sorted by
    // Guid, while the row keeps 42, 41, 43.
    AddGameRow(1, "hall_search", "hiddenbyname", "notstarted", "hall", GuidList({42, 41, 43}));
    Attach("Item", "key");
    // Disabled before the start, so the game must remember not to enable it when it restores the
    // items.
    Attach("Item", "lamp", [](Game::Entity& entity) { entity.SetBool(Attr::W2DEnabled, false); });
    HOItem("candle");
    HOItem("clock");
    const Ptr<HOMiniGame> game = Load("hall_search");
    ASSERT_TRUE(game.IsValid());
    const Util::Array<Util::Guid> items = game->GetItems();
    ASSERT_EQ(items.Size(), 3);
    EXPECT_EQ(items[0], NumberedGuid(41)) << "in Guid order";
    EXPECT_EQ(game->IsItemFound(NumberedGuid(43)), true);
    EXPECT_EQ(game->IsItemFound(NumberedGuid(41)), false);

    _miniGames->StartMiniGame("hall_search");
    // The ordinary items are hidden and disabled before the searched ones are shown and enabled;
    // the order of the strings is part of the check.
    EXPECT_EQ(TakeSent(),
              (Strings{"key Actions::SetHidden", "key Actions::SetEnable off", "lamp Actions::SetHidden",
                       "lamp Actions::SetEnable off", "candle W2DGraphicsFeature::SetVisibilityMsg on",
                       "candle Actions::SetEnable on", "clock W2DGraphicsFeature::SetVisibilityMsg on",
                       "clock Actions::SetEnable on"}));

    Click(41);
    EXPECT_EQ(_sounds->effects, Strings{"item_found"});
    EXPECT_TRUE(game->IsItemFound(NumberedGuid(41)));
    EXPECT_TRUE(_inventory->HasItem(NumberedGuid(41)));
    EXPECT_EQ(game->GetState(), MiniGame::Running);
    Click(42);
    // The second find plays its own sound first and then the win's, since 43 was found already and
    // nothing is left.
    EXPECT_EQ(_sounds->effects, (Strings{"item_found", "item_found", "minigame_win"}));
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    // The key gets both messages back, but the lamp is only shown, because it was disabled before
    // the game began.
    EXPECT_EQ(TakeSent(), (Strings{"key Actions::SetVisible", "key Actions::SetEnable on", "lamp Actions::SetVisible"}));
    EXPECT_EQ(_announced->received.back(), "W2DGameFeature::MiniGameFinished");

    // Still active, so the save writes the state and what was hidden.
    _miniGames->OnSave();
    // The list is saved as it was written, not in the sorted order held in memory, and the
    // "Author" column is left alone.
    EXPECT_EQ(StoredRow(1, "GameStatus, ItemsState, Items, Author"),
              Strings{std::string("completed|") + game->ItemsStateToString().AsCharPtr() + "|" +
                      GuidList({42, 41, 43}) + "|kept"});
    // The key and the lamp stay recorded as hidden even after they have been shown again.
    EXPECT_EQ(game->GetHiddenItems().Size(), 2);
}

TEST_F(HOMiniGameTest, ADisabledItemNeitherSoundsNorCounts) {
    // Stored as "running", so the game judges clicks without a start.
    AddGameRow(1, "hall_search", "hiddenbyname", "running", "hall", GuidList({41, 42}));
    HOItem("candle", false);
    HOItem("clock");
    const Ptr<HOMiniGame> game = Load("hall_search");
    Click(41);
    EXPECT_TRUE(_sounds->effects.empty());
    EXPECT_FALSE(game->IsItemFound(NumberedGuid(41)));
    EXPECT_FALSE(_inventory->HasItem(NumberedGuid(41)));
    // Clicks and finds of what is not the game's change nothing.
    Click(44);
    // Item 44 exists in the world but is not in this game's list.
    Ptr<W2DGameFeature::ItemFound> found = W2DGameFeature::ItemFound::Create();
    found->guid = NumberedGuid(44);
    game->HandleMessage(found.Cast<Messaging::Message>());
    EXPECT_EQ(game->GetItems().Size(), 2);
    // A found message counts like a pick-up.
    found->guid = NumberedGuid(41);
    game->HandleMessage(found.Cast<Messaging::Message>());
    EXPECT_TRUE(game->IsItemFound(NumberedGuid(41)));
}

TEST_F(HOMiniGameTest, UseRequestsAreAcceptedOnlyForTheGamesUnfoundItems) {
    AddGameRow(1, "hall_search", "hiddenbyname", "notstarted", "hall", GuidList({41, 42}));
    const Ptr<HOMiniGame> game = Load("hall_search");
    // Marks 42 as found up front, which makes it the refused case of an item that does belong to
    // the game.
    game->SetItemFound(NumberedGuid(42), true);
    struct Case {
        int item;
        bool accepted;
    };
    for (const Case c : {Case{41, true}, Case{42, false}, Case{44, false}}) {
        SCOPED_TRACE(c.item);
        Ptr<W2DGameFeature::UseItemInMinigame> use = W2DGameFeature::UseItemInMinigame::Create();
        use->guid = NumberedGuid(c.item);
        // The request arrives with "used" set. Accepting leaves it set and the message unhandled;
        // refusing clears it and marks the message handled.
        use->used = true;
        game->HandleMessage(use.Cast<Messaging::Message>());
        EXPECT_EQ(use->used, c.accepted);
        EXPECT_EQ(use->Handled(), !c.accepted);
    }
}

TEST_F(HOMiniGameTest, SkipFinishesWithNothingFoundAndAnEmptyListWinsWhenEntered) {
    AddGameRow(1, "hall_search", "hiddenbyname", "running", "hall", GuidList({41, 42}));
    AddGameRow(2, "empty", "hiddenbyname", "running", "study", "");
    const Ptr<HOMiniGame> game = Load("hall_search");
    // A skip completes the game without marking the items, and the finish is announced exactly
    // once.
    _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create()));
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_FALSE(game->IsItemFound(NumberedGuid(41)));
    EXPECT_EQ(_announced->received, Strings{"W2DGameFeature::MiniGameFinished"});

    SetLevel("study");
    // The "empty" game lies on "study", so it is won only once that level is loaded; its stored
    // state is "running".
    _miniGames->OnLoad();
    EXPECT_EQ(_miniGames->GetMiniGameByName("empty")->GetState(), MiniGame::Completed);
}

TEST_F(HOMiniGameTest, AGameOfTwoLevelsShowsStoredItemsAndRestoresThemAfterAReload) {
    // The pen is disabled beforehand, so restoring must show it without enabling it.
    Exec("UPDATE _Instance_Item SET W2DEnabled = 0 WHERE Name = 'pen'");
    // 45 has no row: found already, and no row is made for it.
    AddGameRow(1, "house_search", "hiddenbyname", "notstarted", "hall;study", GuidList({41, 44, 45}));
    // Only the candle gets an entity here; the vase, item 44, is reached through its stored row.
    HOItem("candle");
    const Ptr<HOMiniGame> game = Load("house_search");
    EXPECT_TRUE(game->IsOfLevel("hall"));
    EXPECT_TRUE(game->IsOfLevel("study"));
    // The stored level text is a list split at ";", so the whole text matches no level.
    EXPECT_FALSE(game->IsOfLevel("hall;study"));

    _miniGames->StartMiniGame("house_search");
    const std::string vase = "SELECT W2DVisible, W2DEnabled FROM _Instance_HOItem WHERE Name = 'vase'";
    EXPECT_EQ(Stored(vase), Strings{"1|1"});
    // Writing the item's flags must not insert a row for 45.
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM _Instance_HOItem WHERE Guid = " + TestSupport::NumberedGuidSql(45)),
              Strings{"0"});
    EXPECT_EQ(Stored("SELECT W2DVisible, W2DEnabled FROM _Instance_Item WHERE Name = 'pen'"), Strings{"0|0"});
    _miniGames->OnSave();

    // A new stay reads the game again; its saved state knows what it hid.
    _miniGames->OnReset();
    const Ptr<HOMiniGame> again = Load("house_search");
    // The old game is still held by its pointer, so a different address proves that a new one was
    // made.
    ASSERT_NE(again.Get(), game.Get());
    EXPECT_EQ(again->GetState(), MiniGame::Running);
    EXPECT_EQ(again->GetHiddenItems().Size(), 1);
    // With 44 found and 45 counted from the load, 41 is what remains.
    Ptr<W2DGameFeature::ItemFound> found = W2DGameFeature::ItemFound::Create();
    found->guid = NumberedGuid(44);
    _miniGames->HandleMessage(found.Cast<Messaging::Message>());
    EXPECT_EQ(again->GetState(), MiniGame::Running);
    Click(41);
    EXPECT_EQ(again->GetState(), MiniGame::Completed);
    // The reloaded game restores from its saved state: the pen goes from "0|0" to "1|0", visible
    // but disabled as it was before the start.
    EXPECT_EQ(Stored("SELECT W2DVisible, W2DEnabled FROM _Instance_Item WHERE Name = 'pen'"), Strings{"1|0"});
}

} // namespace
