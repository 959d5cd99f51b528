/*
 * Checks what the MiniGame base does with its table row, its text formats and a level's items.
 * ReadGame takes a game from a stored row through a Db::Reader to an object without the manager's
 * loading, while the parsing tests use bare objects. The hiding test follows items in two forms,
 * as live entities seen through logged messages and as table rows seen through StoredItems. The
 * last test sets stopping against completing, with a hidden-object game as the variant that
 * behaves differently.
 */
#include "db/Reader.h"
#include "game/GameAttributes.h"
#include "minigames/HOMiniGame.h"
#include "minigames/MiniGame.h"
#include "minigames/MiniGameWorld.h"
#include "support/NumberedGuids.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

class MiniGameTest : public MiniGamesTest::MiniGameWorld {
protected:
    // A plain game read from row 1 of the table.
    Ptr<MiniGame> ReadGame(const std::string& level) {
        // Items holds the text of Guid 41 and ItemsState is free text, so the save test can tell
        // whether both come back unchanged.
        AddGameRow(1, "plain", "default", "running", level, NumberedGuidText(41), "state text");
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(Game::Manager::GetGameDatabase());
        reader->SetTableName(MiniGame::kTableName);
        EXPECT_TRUE(reader->Open());
        // The reader counts rows from 0, and the row just added is the table's first. The row has
        // to be chosen after Open and read before Close.
        reader->SetToRow(0);
        Ptr<MiniGame> game = MiniGame::Create();
        game->SetupFromRow(reader);
        reader->Close();
        return game;
    }
    // Gives one text per item in the form name|visible|enabled, sorted by name so that the order
    // of the rows in the table does not matter.
    Strings StoredItems(const char* level) {
        return Stored(std::string("SELECT Name, W2DVisible, W2DEnabled FROM _Instance_Item WHERE _Level = '") + level +
                      "' ORDER BY Name");
    }
};

TEST_F(MiniGameTest, SaveWritesTheStatusAndKeepsTheRowsOtherColumns) {
    Ptr<MiniGame> game = ReadGame("hall");
    ASSERT_TRUE(game->IsLoaded());
    EXPECT_EQ(game->GetState(), MiniGame::Running);
    // Stop turns the running status into completed, so the stored text shows that Save wrote the
    // new state and not the one read.
    game->Stop();
    game->Save();
    // Author is the column to watch. The table replaces a row whose Guid is inserted again, so a
    // save that inserted just its own columns would lose the value "kept".
    EXPECT_EQ(Stored("SELECT Name, GameType, GameStatus, GameLevel, Items, ItemsState, Author FROM _Instance_MiniGame"),
              Strings{"plain|default|completed|hall|" + NumberedGuidText(41) + "|state text|kept"});
}

TEST_F(MiniGameTest, GuidListsParseInOrderWithTheNilGuidForJunk) {
    struct Case {
        std::string text;
        std::vector<Util::Guid> guids;
    };
    // Guid 7 is listed before Guid 3 below, so a parser that sorted its result would fail.
    const Util::Guid a = NumberedGuid(7);
    const Util::Guid b = NumberedGuid(3);
    // Junk yields a nil Guid in its place and is not dropped, so the Guids after it keep their
    // positions.
    for (const Case& c : {Case{"", {}}, Case{NumberedGuidText(7), {a}},
                          Case{NumberedGuidText(7) + ";" + NumberedGuidText(3), {a, b}},
                          Case{"junk;" + NumberedGuidText(3), {Util::Guid(), b}}}) {
        SCOPED_TRACE(c.text);
        const Util::Array<Util::Guid> guids = MiniGame::GuidsFromString(c.text.c_str());
        // An ASSERT, because the loop below indexes both lists and must not run when their sizes
        // differ.
        ASSERT_EQ(guids.Size(), static_cast<int>(c.guids.size()));
        for (int i = 0; i < guids.Size(); i++) {
            EXPECT_EQ(guids[i], c.guids[i]);
        }
    }
}

TEST_F(MiniGameTest, ItemsStateRoundTripsInGuidOrder) {
    // Field-wise Guid order is the order of the lower-case text: "00000001-"
    // before "00000100-", which a byte-wise compare of the little-endian
    // first field would swap.
    const std::string low = "00000001-0000-0000-0000-000000000000";
    const std::string high = "00000100-0000-0000-0000-000000000000";
    const std::string odd = "00000002-0000-0000-0000-000000000000";
    Ptr<MiniGame> game = MiniGame::Create();
    // The text is read as pairs of Guid and flag. Here "true" does not count as 1, so low comes
    // back with 0; the pairs are also given high first, to show that the output is sorted.
    game->ParseItemsState((high + ";1;junk;1;" + low + ";true;" + odd).c_str());
    ASSERT_EQ(game->GetHiddenItems().Size(), 2) << "junk and the trailing Guid without its flag are dropped";
    EXPECT_EQ(std::string(game->ItemsStateToString().AsCharPtr()), low + ";0;" + high + ";1");

    // A second object reads the text just written, so the two directions are checked against each
    // other and not just against a literal.
    Ptr<MiniGame> again = MiniGame::Create();
    again->ParseItemsState(game->ItemsStateToString());
    EXPECT_EQ(again->ItemsStateToString(), game->ItemsStateToString());
    Ptr<MiniGame> empty = MiniGame::Create();
    empty->ParseItemsState("");
    EXPECT_TRUE(empty->GetHiddenItems().IsEmpty());
    EXPECT_TRUE(empty->ItemsStateToString().IsEmpty());
}

TEST_F(MiniGameTest, LevelsSplitAtSemicolonsAndAreNotCleared) {
    Ptr<MiniGame> game = MiniGame::Create();
    game->SetLevel("hall;study");
    game->ParseLevels();
    // SetLevel replaces the text while the parsed list keeps growing: hall and study from the
    // first call, then garden, make three. Parsing the same text twice would list its levels
    // twice.
    game->SetLevel("garden");
    game->ParseLevels();
    ASSERT_EQ(game->GetLevels().Size(), 3);
    EXPECT_EQ(game->GetLevels()[1], Util::String("study"));
    EXPECT_EQ(game->GetLevels()[2], Util::String("garden"));
}

TEST_F(MiniGameTest, HidingTakesLiveItemsHereAndStoredRowsElsewhereAndRestoringBringsThemBack) {
    // In study, pen starts visible but disabled and ink invisible but enabled, so a change to the
    // wrong column or the wrong row would show.
    Exec("UPDATE _Instance_Item SET W2DEnabled = 0 WHERE Name = 'pen';"
         "INSERT INTO _Instance_Item VALUES ('study', randomblob(16), '', 'i', 'ink', 0, 1);");
    const Ptr<Game::Entity> drawer =
        Attach("HotSpot", "lamp", [](Game::Entity& entity) { entity.SetBool(Attr::PositionStart, false); });
    Attach("Item", "key");
    Attach("Item", "lamp", [](Game::Entity& entity) { entity.SetBool(Attr::W2DEnabled, false); });
    // Already invisible and linked to the drawer, so hiding sends it no message and puts it in the
    // linked list instead of the hidden one.
    Attach("Item", "book", [&](Game::Entity& entity) {
        entity.SetBool(Attr::W2DVisible, false);
        entity.SetBool(Attr::W2DEnabled, false);
        entity.SetGuid(Attr::Link, drawer->GetGuid(Attr::Guid));
    });
    Ptr<MiniGame> game = ReadGame("hall;study");
    game->ParseLevels();

    game->HideLevelItems("Item");
    // The lamp is told to switch off although it was disabled already; its old flag is what
    // restoring later goes by.
    EXPECT_EQ(TakeSent(), (Strings{"key Actions::SetHidden", "key Actions::SetEnable off", "lamp Actions::SetHidden",
                                   "lamp Actions::SetEnable off"}));
    // Hiding a stored row clears its visible column and leaves the enabled one alone, so pen stays
    // at 0 and ink at 1.
    EXPECT_EQ(StoredItems("study"), (Strings{"ink|0|1", "pen|0|0"}));
    // These are key, lamp and pen; ink was invisible before and is not remembered.
    EXPECT_EQ(game->GetHiddenItems().Size(), 3);
    EXPECT_EQ(game->GetLinkedItems().Size(), 1);

    // Hidden ones stay as remembered; the linked item is listed again.
    game->HideLevelItems("Item");
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(game->GetHiddenItems().Size(), 3);
    EXPECT_EQ(game->GetLinkedItems().Size(), 2);

    game->RestoreLevelItems("Item");
    // The lamp gets no SetEnable because it was disabled before the hiding. The book is listed
    // twice by now but is told once, and it may appear because the drawer is not at its start.
    EXPECT_EQ(TakeSent(), (Strings{"key Actions::SetVisible", "key Actions::SetEnable on", "lamp Actions::SetVisible",
                                   "book W2DGraphicsFeature::SetVisibilityMsg on", "book Actions::SetEnable on"}));
    // Every remembered row is written back with its flag, this level's too.
    EXPECT_EQ(StoredItems("study"), (Strings{"ink|0|1", "pen|1|0"}));
    // The lamp's row now carries its remembered 0. The book's row still has the column defaults,
    // since just the live entity was changed.
    EXPECT_EQ(StoredItems("hall"), (Strings{"book|1|1", "hidden|1|1", "key|1|1", "lamp|1|0"}));

    // A linked item whose link is at its start stays hidden.
    drawer->SetBool(Attr::PositionStart, true);
    game->RestoreLevelItems("Item");
    const Strings sent = TakeSent();
    // Searches for the one message that matters, because this second restore may send others as
    // well.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "book W2DGraphicsFeature::SetVisibilityMsg off"), sent.end());
}

TEST_F(MiniGameTest, FinishAnnouncesTheWinAndStopDoesNot) {
    Ptr<MiniGame> game = ReadGame("hall");
    // Stop also leads to the completed state, so the state alone does not tell a win from a stop;
    // the announcement and the save flag do.
    game->Start();
    game->Stop();
    EXPECT_TRUE(_announced->received.empty());
    EXPECT_FALSE(game->IsSaveAfterFinish());
    game->Start();
    game->Complete();
    EXPECT_EQ(_announced->received, Strings{"W2DGameFeature::MiniGameFinished"});
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_FALSE(game->IsActive());
    EXPECT_TRUE(game->IsSaveAfterFinish());

    // Complete runs the game's own finish: a hidden-object game stays active.
    Ptr<HOMiniGame> search = HOMiniGame::Create();
    search->SetName("search");
    search->Start();
    search->Complete();
    EXPECT_TRUE(search->IsActive());
    // The list is not cleared in between, so 2 means one announcement from each of the two games.
    EXPECT_EQ(_announced->received.size(), 2u);
}

} // namespace
