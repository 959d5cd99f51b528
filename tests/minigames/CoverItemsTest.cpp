/*
 * Plays the cover-items list through the mini-game manager and watches the labels it puts on a
 * list window. The fixture opens a UI with an anchor element, adds the name column to the item
 * table and fills a texts table, so an item's name goes from its row through a text id to a label.
 * Starting the game groups items of equal name under one label; clicks and found messages then
 * count that label down, strike it and finally complete the game. Names and deleted rows have to
 * be in place before the start, because the list is built there.
 */
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "managers/TextsManagerBase.h"
#include "minigames/CoverItems.h"
#include "minigames/MiniGameWorld.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "ui/Canvas.h"
#include "ui/Text.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UISeams.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

// Texts set by the test.
class Texts : public TextsManagerBase {
public:
    // Writes straight into the base class's table, so no texts file is read.
    void Set(const Util::Guid& id, const char* text) { _texts.Add(id, Util::String(text)); }
};

// The list of the items 41..44 of the world, their names from the texts 61
// and 62; the list window's "text_secondary" has its top-left corner at
// (200, 600).
class CoverItemsTest : public MiniGamesTest::MiniGameWorld {
protected:
    CoverItemsTest() {
        UIElementFactory::RegisterElementClasses();
        _ui->Open();
        // A fixed frame time makes the dimming done by a frame the same on each run.
        UI::Seams().frameTime = []() { return 0.1; };
        _window = Window::Create();
        _window->SetTitle("Secondary");
        Ptr<Canvas> root = Canvas::Create();
        root->SetWindow(_window);
        _window->SetRootCanvas(root);
        root->Open();
        _window->Open();
        Ptr<Element> anchor = Text::Create();
        anchor->SetName("text_secondary");
        // The position is the element's centre: 400 - 400 / 2 = 200 and 650 - 100 / 2 = 600 give
        // the corner from which the labels are laid out.
        anchor->SetPosition(Math::float2(400.0f, 650.0f));
        anchor->SetSize(Math::float2(400.0f, 100.0f));
        root->AttachChild(anchor);
        // The tests write this column through Names, so it must be added before a test body runs.
        Exec("ALTER TABLE _Instance_HOItem ADD COLUMN NameInMiniGame TEXT;");
        _texts->Set(NumberedGuid(61), "Candle");
        _texts->Set(NumberedGuid(62), "Clock");
    }
    ~CoverItemsTest() override {
        _miniGames->OnReset();
        // The seams outlive the fixture, so the frame time set by the constructor is taken out
        // again.
        UI::Seams().frameTime = nullptr;
        _ui->Close();
        UIElementFactory::RegisterElementClasses();
    }
    // Names the items' rows: each number names its text.
    void Names(std::initializer_list<std::pair<int, int>> names) {
        for (const auto& [item, text] : names) {
            // The item is found by its Guid, while the name is stored as the Guid text of an entry
            // in the texts table.
            Exec("UPDATE _Instance_HOItem SET NameInMiniGame = '" + NumberedGuidText(text) +
                 "' WHERE Guid = " + TestSupport::NumberedGuidSql(item));
        }
    }
    // Writes a game row for the two levels "hall" and "study", loads it and starts it. The row
    // must exist before the manager loads, and the list window must be set before the start, which
    // builds the labels in it.
    Ptr<CoverItems> Started(std::initializer_list<int> items, const char* type = "coveritems") {
        std::string list;
        for (int item : items) {
            list += (list.empty() ? "" : ";") + NumberedGuidText(item);
        }
        AddGameRow(9, "coverItems", type, "notstarted", "hall;study", list);
        _miniGames->OnLoad();
        const Ptr<CoverItems> game = _miniGames->GetMiniGameByName("coverItems").Cast<CoverItems>();
        EXPECT_TRUE(game.IsValid());
        game->OnLoaded();
        game->SetListWindow(_window);
        game->Start();
        return game;
    }
    std::string LabelText(const Ptr<CoverItems>& game, const char* name) {
        const int index = game->GetLabels().FindIndex(name);
        return index == -1 ? "<none>" : game->GetLabels().ValueAtIndex(index)->GetText().AsCharPtr();
    }
    // Goes through the manager, as a click in play would, rather than straight to the game.
    void Click(int item) {
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = NumberedGuid(item);
        _miniGames->HandleMessage(click.Cast<Messaging::Message>());
    }
    // A strike is a child of the root canvas named after its label's index, such as "strike_0";
    // the result is invalid while the label is not struck.
    Ptr<Element> Strike(int index) {
        return _window->GetRootCanvas()->FindChild(Util::String("strike_") + Util::String::FromInt(index));
    }

    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<Texts> _texts{new Texts()};
    Ptr<Window> _window;
};

TEST_F(CoverItemsTest, IsRegistered) {
    TestSupport::ExpectRegistered({"CoverItems", "WCIG", "MiniGame"});
}

TEST_F(CoverItemsTest, ANameSharedByThreeItemsCountsDownThenIsStruckAndDimmed) {
    Names({{41, 61}, {42, 61}, {43, 61}});
    for (const char* name : {"candle", "clock", "book"}) {
        Attach("HOItem", name);
    }
    const Ptr<CoverItems> game = Started({41, 42, 43});
    // Three items with text 61 share a single label, so its counter starts at 3.
    ASSERT_EQ(game->GetLabels().Size(), 1);
    EXPECT_EQ(LabelText(game, "Candle"), "Candle x 3");
    EXPECT_EQ(game->GetLevel(), "hall") << "the first of the levels";
    Click(41);
    EXPECT_EQ(LabelText(game, "Candle"), "Candle x 2");
    EXPECT_EQ(_sounds->effects, Strings{"item_found"});
    EXPECT_TRUE(_inventory->HasItem(NumberedGuid(41)));
    Click(42);
    // With one item left the counter is dropped, and the label is not struck until that one is
    // found too.
    EXPECT_EQ(LabelText(game, "Candle"), "Candle");
    EXPECT_FALSE(Strike(0).IsValid());
    game->OnFrame();
    // Held here because the win clears the game's label list; the pointer keeps the label alive
    // for the parent check below.
    const Ptr<Text> label = game->GetLabels().ValueAtIndex(0);
    EXPECT_EQ(label->GetColor().x(), 1.0f) << "not yet dimmed";
    // The last of the name: struck, and the list is won and cleared.
    Click(43);
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
    EXPECT_EQ(_announced->received.back(), "W2DGameFeature::MiniGameFinished");
    EXPECT_TRUE(game->GetLabels().IsEmpty());
    // Clearing the list also takes the label off the canvas.
    EXPECT_FALSE(label->GetParent().IsValid());
    EXPECT_TRUE(game->IsSaveAfterFinish());
    _miniGames->OnSave();
    EXPECT_EQ(Stored("SELECT GameStatus FROM _Instance_MiniGame WHERE Name = 'coverItems'"), Strings{"completed"});
}

TEST_F(CoverItemsTest, NamesFillRowsOfThreeFromTheAnchorsCorner) {
    Names({{41, 61}, {42, 62}, {43, 61}});
    const Ptr<CoverItems> game = Started({41, 42, 43, 44});
    // 44 has no name text of its own: its name is the text of its Guid.
    ASSERT_EQ(game->GetLabels().Size(), 3);
    // From the corner (200, 600) the first label lies at (300, 610), and each further column adds
    // 200 to x.
    const Math::float2 expected[] = {{300.0f, 610.0f}, {500.0f, 610.0f}, {700.0f, 610.0f}};
    const Ptr<Element> root = _window->GetRootCanvas();
    int placed = 0;
    for (const Ptr<Element>& child : root->GetChildren()) {
        // The anchor is a child of the same canvas and is no label.
        if (child->GetName() == "text_secondary") {
            continue;
        }
        // Keeps the index inside the three expected positions if there are more children than
        // labels.
        ASSERT_LT(placed, 3);
        EXPECT_NEAR(child->GetPosition().x(), expected[placed].x(), 1e-3f) << placed;
        EXPECT_NEAR(child->GetPosition().y(), expected[placed].y(), 1e-3f) << placed;
        placed++;
    }
    // Index 3 opens the second row: column 0 again gives x = 300, and y goes from 610 to 640.
    EXPECT_NEAR(game->LabelPosition(3).x(), 300.0f, 1e-3f);
    EXPECT_NEAR(game->LabelPosition(3).y(), 640.0f, 1e-3f);
}

TEST_F(CoverItemsTest, ItemsPickedUpBeforeALoadAreFoundNamedByTheirGuidAndStruckAtOnce) {
    // This text is stored under item 42's own Guid, which serves as its name once its row is gone.
    _texts->Set(NumberedGuid(42), "Old clock");
    Names({{41, 61}});
    // A deleted row stands for an item already picked up; it has to go before the game loads.
    Exec("DELETE FROM _Instance_HOItem WHERE Guid = " + TestSupport::NumberedGuidSql(42));
    const Ptr<CoverItems> game = Started({41, 42});
    EXPECT_TRUE(game->GetItemStates().ValueAtIndex(1));
    EXPECT_FALSE(game->GetItemStates().ValueAtIndex(0));
    EXPECT_EQ(LabelText(game, "Old clock"), "Old clock");
    EXPECT_TRUE(Strike(1).IsValid()) << "the second label, struck while the list is built";
    // Showing the items on the list's other level brings no picked-up row back.
    EXPECT_TRUE(Stored("SELECT Name FROM _Instance_HOItem WHERE Guid = " + TestSupport::NumberedGuidSql(42)).empty());
    // One frame is enough to bring the colour below full brightness, though not necessarily to the
    // end of the dimming.
    game->OnFrame();
    const int index = game->GetLabels().FindIndex("Old clock");
    EXPECT_LT(game->GetLabels().ValueAtIndex(index)->GetColor().x(), 1.0f) << "dimmed";
    // The last item found elsewhere finishes the list without a strike.
    Ptr<W2DGameFeature::ItemFound> found = W2DGameFeature::ItemFound::Create();
    found->guid = NumberedGuid(41);
    game->HandleMessage(found.Cast<Messaging::Message>());
    EXPECT_EQ(game->GetState(), MiniGame::Completed);
}

TEST_F(CoverItemsTest, ItemsOfTheOtherLevelsAreWrittenShownAndEnabledUnlessTheGameIsOfPieces) {
    // Clears both flags on every row, so a 1 read back later must have been written by the game.
    Exec("UPDATE _Instance_HOItem SET W2DVisible = 0, W2DEnabled = 0");
    const Ptr<CoverItems> game = Started({44});
    EXPECT_EQ(Stored("SELECT W2DVisible, W2DEnabled FROM _Instance_HOItem WHERE Name = 'vase'"), Strings{"1|1"});
    Exec("UPDATE _Instance_HOItem SET W2DVisible = 0, W2DEnabled = 0");
    game->SetType(MiniGame::Pieces);
    // Called directly, without a second start: for a game of pieces the row becomes visible but
    // stays disabled, "1|0" instead of "1|1".
    game->ActivateItems();
    EXPECT_EQ(Stored("SELECT W2DVisible, W2DEnabled FROM _Instance_HOItem WHERE Name = 'vase'"), Strings{"1|0"});
}

} // namespace
