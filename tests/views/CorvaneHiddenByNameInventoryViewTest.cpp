/*
 * Drives the "HiddenByName" panel of the play screen and checks the rows, strike lines, particles
 * and messages it produces. A test first calls Fill, which registers a running game and writes its
 * items to a database in the sandbox, and then List()->Show(), which builds the rows from both.
 * HiddenListFlights feeds in announcements of found items and steps the screen through their
 * flights to the row. HiddenListInScene adds entities with recording ports, so that cheat keys and
 * hints can be followed to the item they reach. The tests read results from the panel, from its
 * window's canvas, and from small managers that record what they are asked.
 */
#include "views/CorvaneHiddenByNameInventoryView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "db/DbServer.h"
#include "db/RawDb.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "io/AssignRegistry.h"
#include "io/IoSandbox.h"
#include "managers/ConfigManager.h"
#include "managers/FontManager.h"
#include "managers/InventoryManagerBase.h"
#include "managers/LevelsManager.h"
#include "managers/TextsManagerBase.h"
#include "minigames/HOMiniGame.h"
#include "support/NumberedGuids.h"
#include "support/RecordingPort.h"
#include "ui/EQuad.h"
#include "ui/ParticleElement.h"
#include "ui/UIAnimator.h"
#include "ui/Text.h"
#include "ui/Window.h"
#include "views/MessageManagerBase.h"
#include "w2d/PeepingManagerBase.h"

namespace {

using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidSql;
using TestSupport::NumberedGuidText;

// Gives a test direct access to the inherited text table, so a name can be put under a chosen guid
// without loading a text file.
class ListTexts : public TextsManagerBase {
public:
    void Set(const Util::Guid& id, const std::string& text) { _texts.Add(id, text.c_str()); }
};

// One item as Fill stores it. The level goes into the item's database row, so it has no effect
// when name is nullptr; found becomes the flag kept by the game.
struct Item {
    int id;
    const char* name;   // nullptr: no "_Instance_HOItem" row
    const char* level;
    bool found;
};

// The play screen of the view tests in the level "hall" with the list panel,
// a game database whose "_Instance_HOItem" rows name the items through the
// texts 1000 + id, and "Gabriola25" from the font tests' three-glyph font
// ("a" is 10 pixels wide, unknown characters measure nothing).
class HiddenList : public PlayScreenTest::Fixture {
protected:
    HiddenList() {
        // The assign has to be in place before the font manager is activated, so that "fnt" leads
        // to the fonts of the test data.
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("fnt", ("file:///" + std::string(CORVANE_TEST_DATA) + "/views/fnt").c_str()));
        _fonts->OnActivate();
        Activate();
    }
    ~HiddenList() override {
        _fonts->OnDeactivate();
        // Closes the databases while the sandbox that holds their files still exists.
        _db->CloseAll();
    }

    // A running "hiddenbyname" game of the hall and the attic named name.
    Ptr<HOMiniGame> AddGame(const char* name, int32_t type = MiniGame::HiddenByName, const char* levels = "hall;attic",
                            bool running = true) {
        Ptr<HOMiniGame> game = HOMiniGame::Create();
        game->SetName(name);
        game->SetType(type);
        game->SetLevel(levels);
        // Splits the string set just above, so it has to come after SetLevel.
        game->ParseLevels();
        game->SetState(running ? MiniGame::Running : MiniGame::NotStarted);
        // Games pile up in the order of the calls, which the choice of the last suitable game
        // depends on.
        _games->AddMiniGame(game.Cast<MiniGame>());
        return game;
    }
    // The game's items and their rows.
    void Fill(const std::vector<Item>& items) {
        _game = AddGame("hall_list");
        {
            // The inner block ends this raw connection before the server opens the same file
            // below.
            DbTest::RawDb raw(_sandbox / "game.db4");
            raw.Exec("CREATE TABLE _Instance_HOItem (Guid BLOB PRIMARY KEY, _Level TEXT, NameInMiniGame TEXT)");
            for (const Item& item : items) {
                // This call also makes the item known to the game: with a false flag it is still
                // listed, as not yet found.
                _game->SetItemFound(NumberedGuid(item.id), item.found);
                if (item.name == nullptr) {
                    // Without a row the item is named by the text under its own guid, so item 1
                    // shows as "own 1" and its strike line is called "strike_own 1".
                    _texts->Set(NumberedGuid(item.id), "own " + std::to_string(item.id));
                    continue;
                }
                // The row holds the guid of a text, not the name itself: item 2 refers to text
                // 1002, which is set on the next line. Items given the same name therefore have
                // different texts and still share one row of the list.
                raw.Exec("INSERT INTO _Instance_HOItem VALUES (" + NumberedGuidSql(item.id) + ", '" + item.level +
                         "', '" + NumberedGuidText(1000 + item.id) + "')");
                _texts->Set(NumberedGuid(1000 + item.id), item.name);
            }
        }
        // A failed assertion leaves only Fill, not the test that called it.
        ASSERT_TRUE(_db->ReopenGameDatabase((_sandbox / "game.db4").c_str()));
    }
    CorvaneHiddenByNameInventoryView* List() const {
        // The cast is unchecked and relies on the panel registered as "HiddenByName" being of this
        // class.
        return static_cast<CorvaneHiddenByNameInventoryView*>(_screen->FindPanel("HiddenByName").Get());
    }
    Ptr<Element> Canvas() const { return _screen->FindWindow("HiddenByName")->GetRootCanvas().Cast<Element>(); }
    std::string Label(const char* name) const {
        return List()->GetRows()[name]->GetText().AsCharPtr();
    }
    // StrikeRow takes an index into GetRows, which is looked up by name. That is not the index
    // into GetRowOrder, which follows the layout on the screen.
    void Strike(const char* name) { List()->StrikeRow(List()->GetRows().FindIndex(name)); }

    // Declared before the database server and the managers, so it is destroyed after them and
    // their files outlive them.
    IoTest::Sandbox _sandbox;
    Ptr<Db::DbServer> _db = Db::DbServer::Create();
    Ptr<ListTexts> _texts{new ListTexts()};
    Ptr<FontManager> _fonts = FontManager::Create();
    Ptr<HOMiniGame> _game;
};

// The inventory manager's report of found items.
class FoundReports : public InventoryManagerBase {
public:
    // Keeps the reports in order, duplicates included, so an item reported twice would show in the
    // count.
    void SendItemFound(const Util::Guid& guid) override { found.push_back(guid); }
    std::vector<Util::Guid> found;
};

class HiddenListFlights : public HiddenList {
protected:
    // The inventory's announcement of a found item of that kind, lying at
    // (100, 200) with size (40, 60).
    void Found(int id, const char* name, const char* kind = "HOItem") {
        Ptr<W2DGameFeature::StartAddingItemToInventoryMsg> message =
            W2DGameFeature::StartAddingItemToInventoryMsg::Create();
        message->guid = NumberedGuid(id);
        message->displayText = name;
        message->name = name;
        message->kind = kind;
        message->position = Math::float4(100.0f, 200.0f, 0.0f, 0.0f);
        message->normalSize = Math::float2(40.0f, 60.0f);
        // Handed straight to the list, so no inventory panel has to be involved.
        List()->StartItemFlight(message);
    }
    const BasePartsInventoryView::PartRecord& Record(int index) const { return List()->GetPartRecords()[index]; }
    int Particles(const char* effect) const {
        int count = 0;
        for (const Ptr<Element>& child : Canvas()->GetChildren()) {
            // The effect's name appears twice in the element, as in "hint_fly/hint_fly". Finished
            // effects must have left the canvas, or they would still be counted.
            if (child->IsA(ParticleElement::RTTI) &&
                child.Cast<ParticleElement>()->GetEffectName() == Util::String(effect) + "/" + effect) {
                count++;
            }
        }
        return count;
    }

    Ptr<FoundReports> _reports{new FoundReports()};
};

TEST_F(HiddenListFlights, AFoundItemFliesToItsRowIsStruckAndReportedOnce) {
    // "a" belongs to one item and "aa" to two, so one find empties the first row but not the
    // second.
    Fill({{1, "a", "hall", false}, {2, "aa", "hall", false}, {3, "aa", "hall", false}});
    List()->Show();
    Found(1, "a");
    ASSERT_EQ(List()->GetPartRecords().Size(), 1);
    EXPECT_EQ(Record(0).phase, 1);
    // The found effect plays once where the item lay.
    const Ptr<ParticleElement> effect = Record(0).effect.Cast<ParticleElement>();
    EXPECT_EQ(effect->GetEffectName(), "itemfoundtype/itemfoundtype");
    EXPECT_FALSE(effect->GetLoop());
    // The announced position is the top left corner, while the animator aims at the middle: 100 +
    // 40 / 2 = 120 and 200 + 60 / 2 = 230.
    EXPECT_EQ(effect->GetAnimator()->GetTargetPosition(), Math::float2(120.0f, 230.0f));

    // The first frame ends phase 1: the found effect goes and a single "hint_fly" takes its place,
    // heading for the row. The row must stay unstruck until that one lands.
    Step(0.05);
    EXPECT_EQ(Record(0).phase, 2);
    EXPECT_EQ(Particles("itemfoundtype"), 0);
    EXPECT_EQ(Particles("hint_fly"), 1);
    // GetRowCentre wants the place in the layout order, so the row is looked up there and not by
    // its name's index.
    const int row = List()->GetRowOrder().FindIndex(List()->GetRows()["a"]);
    const Ptr<UIAnimator> flight = Record(0).flightEffect->GetAnimator();
    EXPECT_EQ(flight->GetTargetPosition(), List()->GetRowCentre(row));
    EXPECT_FALSE(Canvas()->FindChild("strike_a").IsValid());

    // Long enough for the flight to land, which removes the particle, strikes the row and lowers
    // its count. The report to the inventory is given another half second below.
    Run(1.1);
    EXPECT_EQ(Particles("hint_fly"), 0);
    EXPECT_TRUE(Canvas()->FindChild("strike_a").IsValid());
    EXPECT_EQ(List()->GetRemaining("a"), 0);
    Run(0.5);
    EXPECT_EQ(_reports->found, (std::vector<Util::Guid>{NumberedGuid(1)}));
    // A finished record stays in the list with done set, so index 0 is still valid here.
    EXPECT_TRUE(Record(0).done);
    EXPECT_EQ(Record(0).phase, 3);

    // One of two: the row counts down, no strike.
    Found(2, "aa");
    Run(1.5);
    EXPECT_EQ(Label("aa"), "aa");
    EXPECT_FALSE(Canvas()->FindChild("strike_aa").IsValid());
    EXPECT_EQ(_reports->found.size(), 2u);
}

TEST_F(HiddenListFlights, OtherKindsFlyNotNamesWithoutARowAreOnlyReportedAndANewGameDropsFlights) {
    Fill({{1, "a", "hall", false}, {2, "aa", "hall", false}});
    List()->Show();
    // The name has a row, but the kind is not "HOItem", so no record may be made.
    Found(1, "a", "Item");
    EXPECT_TRUE(List()->GetPartRecords().IsEmpty());

    // A name without a row has nowhere to fly to. The item must still reach the inventory, or the
    // find would be lost.
    Found(9, "nothing listed");
    Run(0.5);
    EXPECT_EQ(Particles("itemfoundtype") + Particles("hint_fly"), 0);
    EXPECT_EQ(_reports->found, (std::vector<Util::Guid>{NumberedGuid(9)}));

    // A game started mid-flight: the particles go, the row stays as it was.
    Found(1, "a");
    Step(0.05);
    // Makes sure the flight is really under way, so that its absence below is due to the new game.
    ASSERT_EQ(Particles("hint_fly"), 1);
    List()->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::MiniGameStarted::Create()));
    EXPECT_TRUE(List()->GetPartRecords().IsEmpty());
    EXPECT_EQ(Particles("hint_fly"), 0);
    // As long as a whole find takes in the test above, so a flight that had survived would have
    // struck the row and added a second report by now.
    Run(1.5);
    EXPECT_EQ(List()->GetRemaining("a"), 1);
    EXPECT_FALSE(Canvas()->FindChild("strike_a").IsValid());
    EXPECT_EQ(_reports->found.size(), 1u);

    // Hiding takes a flight in progress with it, and leaves the inventory.
    Found(2, "aa");
    // Attached by hand if need be, so that the missing port after Hide is the work of Hide and not
    // of a list that was never attached.
    if (!_reports->HasPort(List())) {
        _reports->AttachPort(List());
    }
    List()->Hide();
    EXPECT_EQ(Particles("itemfoundtype"), 0);
    EXPECT_TRUE(List()->GetPartRecords().IsEmpty());
    EXPECT_FALSE(_reports->HasPort(List()));
    EXPECT_FALSE(List()->IsAttachedToInventoryManager());

    // The configuration may name another found effect.
    Ptr<ConfigManager> config = ConfigManager::Create();
    // Set after the list was created and shown, so the effect's name must not be fixed at
    // creation. The element doubles it like the default one, giving "sparkle/sparkle".
    config->SetString("hiddenbytype", "hiddenbytype_find", "sparkle", false);
    List()->Show();
    Found(2, "aa");
    EXPECT_EQ(Record(0).effect.Cast<ParticleElement>()->GetEffectName(), "sparkle/sparkle");
}

TEST_F(HiddenList, OneRowSitsAtItsOwnPlaceAndCountsDownToZeroWithAStrike) {
    Fill({{1, "aa", "hall", false}, {2, "aa", "hall", false}});
    List()->Show();
    // Two items with one name make one row, and a list of a single row has its own layout. Its
    // label also keeps the count down to the end, "x 1" and "x 0", where a longer list drops it.
    ASSERT_EQ(List()->GetRowOrder().Size(), 1);
    const Ptr<Text> row = List()->GetRowOrder()[0];
    UITEST_EXPECT_PIXELS(row->GetPosition(), Math::float2(540.0f, 720.0f));
    UITEST_EXPECT_PIXELS(row->GetSize(), Math::float2(300.0f, 50.0f));
    EXPECT_EQ(row->GetFontName(), "Gabriola25");
    EXPECT_EQ(Label("aa"), "aa x 2");
    Strike("aa");
    EXPECT_EQ(Label("aa"), "aa x 1");
    EXPECT_FALSE(Canvas()->FindChild("strike_aa").IsValid());
    Strike("aa");
    EXPECT_EQ(Label("aa"), "aa x 0");
    EXPECT_TRUE(Canvas()->FindChild("strike_aa").IsValid());
}

TEST_F(HiddenList, ASharedNameCountsDownAndASingleNameIsStruckAtItsFirstFind) {
    Fill({{1, "a", "hall", false}, {2, "a", "hall", false}, {3, "a", "hall", false}, {4, "aa", "hall", false}});
    List()->Show();
    // The label after 0, 1, 2 and 3 strikes. With several rows the count is shown only from two
    // upwards, so one left and none left read the same, and the strike line at i == 3 is what
    // tells them apart.
    const std::vector<std::string> labels = {"a x 3", "a x 2", "a", "a"};
    for (size_t i = 0; i < labels.size(); i++) {
        if (i > 0) {
            Strike("a");
        }
        EXPECT_EQ(Label("a"), labels[i]);
        EXPECT_EQ(Canvas()->FindChild("strike_a").IsValid(), i == 3);
    }
    const Ptr<Element> strike = Canvas()->FindChild("strike_a");
    EXPECT_EQ(strike->GetLayer(), CorvaneHiddenByNameInventoryView::kStrikeOrder);
    // The line grows over 0.3 s from the label's left end.
    EXPECT_TRUE(strike->GetAnimator().IsValid());

    Strike("aa");
    EXPECT_EQ(Label("aa"), "aa");
    EXPECT_TRUE(Canvas()->FindChild("strike_aa").IsValid());
}

TEST_F(HiddenList, ItemsWithoutOneRowAreStruckAtBuildAndFoundItemsToo) {
    Fill({{1, nullptr, "", false}, {2, "a", "hall", true}, {3, "aa", "hall", false}});
    List()->Show();
    // Three items, three rows: being found or having no database row does not keep an item off the
    // list. Both of those start out struck, and only "aa" is still to be found.
    EXPECT_EQ(List()->GetRowOrder().Size(), 3);
    EXPECT_TRUE(Canvas()->FindChild("strike_own 1").IsValid());
    EXPECT_TRUE(Canvas()->FindChild("strike_a").IsValid());
    EXPECT_FALSE(Canvas()->FindChild("strike_aa").IsValid());
    EXPECT_EQ(List()->GetRemaining("aa"), 1);

    // Showing again (or hiding) takes the rows and the strike lines by name.
    List()->Show();
    // Counts children whose name begins with "strike_". Lines left over from the first Show would
    // bring the total above the two expected.
    int strikes = 0;
    for (const Ptr<Element>& child : Canvas()->GetChildren()) {
        strikes += child->GetName().FindStringIndex("strike_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(strikes, 2);
    List()->Hide();
    EXPECT_FALSE(Canvas()->FindChild("strike_a").IsValid());
    EXPECT_FALSE(Canvas()->FindChild("a").IsValid());
    EXPECT_TRUE(List()->GetRows().IsEmpty());
}

TEST_F(HiddenList, NineShortRowsTakeFiveColumnsAndTwoLinesWidestFirst) {
    std::vector<Item> items;
    const char* names[] = {"a", "aa", "aaa", "aaaa", "aaaaa", "aaaaaa", "aaaaaaa", "aaaaaaaa", "aaaaaaaaa"};
    for (int n = 1; n <= 9; n++) {
        items.push_back({n, names[n - 1], "hall", false});
    }
    Fill(items);
    List()->Show();
    // Five columns for nine rows make two lines, the second one short of a row.
    EXPECT_EQ(List()->GetColumnCount(), 5);
    // The order runs line by line, so a row's index is line x 5 + column, while the columns are
    // filled from the widest label down. By length that gives 9 and 8 in column 0, then 7 and 6, 5
    // and 4, 3 and 2, and 1 alone in column 4. Indexes 0 and 5 are therefore neighbours in width,
    // and index 4 is the narrowest.
    const auto& order = List()->GetRowOrder();
    ASSERT_EQ(order.Size(), 9);
    // Column 0 holds the two widest, top to bottom; column 1 the next two.
    EXPECT_EQ(order[0]->GetName(), "aaaaaaaaa");
    EXPECT_EQ(order[5]->GetName(), "aaaaaaaa");
    EXPECT_EQ(order[1]->GetName(), "aaaaaaa");
    EXPECT_EQ(order[6]->GetName(), "aaaaaa");
    EXPECT_EQ(order[4]->GetName(), "a");
    // Row height 28 + 3 x (4 - 2); every label's box is the full screen.
    EXPECT_FLOAT_EQ(order[5]->GetPosition().y() - order[0]->GetPosition().y(), 34.0f);
    EXPECT_FLOAT_EQ(order[0]->GetPosition().x(), order[5]->GetPosition().x());
    // Since the box is as large as the screen, a label's start is its position less half the box.
    // For the first row that is x = 512 - 800 / 2 = 112 and y = 684 - 120 / 2 - 5 = 619.
    UITEST_EXPECT_PIXELS(order[0]->GetSize(), Math::float2(1024.0f, 768.0f));
    // "rect" is 800 x 120 at (512, 684): labels start at its left edge, and
    // 15 - 5 x (4 - 2) above its top.
    UITEST_EXPECT_PIXELS(order[0]->GetPosition() - order[0]->GetSize() * 0.5f, Math::float2(112.0f, 619.0f));
    EXPECT_GT(order[1]->GetPosition().x(), order[0]->GetPosition().x());
}

TEST_F(HiddenList, WideLabelsNarrowTheColumnsDownToOneWithoutFailing) {
    // Labels of 300 and more pixels leave no gap above 10 even at one column.
    std::vector<Item> items;
    const std::string wide(40, 'a');
    // Filled completely before the next loop takes pointers into it. Item keeps a bare pointer,
    // and a vector that grows may move its strings.
    std::vector<std::string> names;
    for (int n = 1; n <= 4; n++) {
        names.push_back(wide + std::string(static_cast<size_t>(n), 'a'));
    }
    for (int n = 1; n <= 4; n++) {
        items.push_back({n, names[static_cast<size_t>(n - 1)].c_str(), "hall", false});
    }
    Fill(items);
    List()->Show();
    EXPECT_EQ(List()->GetColumnCount(), 1);
    EXPECT_EQ(List()->GetRowOrder().Size(), 4);
}

TEST_F(HiddenList, TheListTakesTheLastRunningNameGameOfTheLevel) {
    Fill({{1, "a", "hall", false}, {2, "aa", "hall", false}});
    struct Other {
        const char* name;
        int32_t type;
        const char* levels;
        bool running;
        const char* listed;  // the game the list shows afterwards
    };
    // The first three games each miss one condition: the kind, the level or the running state. The
    // fourth meets them all and was added after "hall_list", so it takes over.
    const Other others[] = {
        {"by_type", MiniGame::HiddenByType, "hall", true, "hall_list"},
        {"elsewhere", MiniGame::HiddenByName, "study", true, "hall_list"},
        {"waiting", MiniGame::HiddenByName, "hall", false, "hall_list"},
        {"later", MiniGame::HiddenByName, "hall", true, "later"},
    };
    for (const Other& other : others) {
        SCOPED_TRACE(other.name);
        // Earlier games stay registered, so the list has to look past unsuitable ones at the end
        // instead of taking the last one added.
        AddGame(other.name, other.type, other.levels, other.running);
        List()->Show();
        ASSERT_TRUE(List()->GetMiniGame().IsValid());
        EXPECT_EQ(List()->GetMiniGame()->GetName(), other.listed);
    }
    // The later game has no items: an empty list.
    EXPECT_TRUE(List()->GetRowOrder().IsEmpty());

    // No running game of the kind: nothing is listed, and nothing is kept
    // from the last one.
    for (const Ptr<MiniGame>& game : _games->GetMiniGames()) {
        game->SetState(MiniGame::Completed);
    }
    List()->Show();
    EXPECT_FALSE(List()->GetMiniGame().IsValid());
    EXPECT_TRUE(List()->GetRows().IsEmpty());
}

TEST_F(HiddenList, AGameWithoutItemsGivesFiveColumnsAndNoRow) {
    // The game and the item table exist but are empty, so the column layout has to cope with no
    // labels at all and stays at five.
    Fill({});
    List()->Show();
    EXPECT_EQ(List()->GetColumnCount(), 5);
    EXPECT_TRUE(List()->GetRowOrder().IsEmpty());
}

TEST_F(HiddenList, RowsOfOtherLevelsAreDimmedByTheFrameColouring) {
    Fill({{1, "a", "attic", false}, {2, "aa", "attic", false}, {3, "aaa", "hall", false}});
    List()->Show();
    // The colours are checked after a frame, since it is the frame that tells rows of the current
    // level, "hall", from the rest.
    Step(0.05);
    // The list's colours run from 0 to 255 and have to be converted before they can be compared
    // with an element's colour.
    const Math::float4 inactive = CorvaneHiddenByNameInventoryView::ColourFromBytes(List()->GetInactiveColour());
    const Math::float4 active = CorvaneHiddenByNameInventoryView::ColourFromBytes(List()->GetActiveColour());
    EXPECT_EQ(List()->GetRows()["a"]->GetColor(), inactive);
    EXPECT_EQ(List()->GetRows()["aa"]->GetColor(), inactive);
    EXPECT_EQ(List()->GetRows()["aaa"]->GetColor(), active);
    EXPECT_EQ(List()->GetActiveColour(), Math::float4(255.0f, 223.0f, 160.0f, 255.0f));
}

TEST_F(HiddenList, TheBarsPanelButtonsGiveWayWhileTheListIsUp) {
    Fill({{1, "a", "hall", false}});
    // Present so that a scroll lock set by the list would be seen here, and so that Hide can be
    // checked against a lock it does not own.
    Ptr<PeepingManagerBase> peeping = PeepingManagerBase::Create();
    List()->Show();
    // A wide level's objects beyond its borders must stay reachable.
    EXPECT_FALSE(peeping->IsScrollLocked());
    for (const char* name : {"inventory", "parts", "task"}) {
        SCOPED_TRACE(name);
        // The inventory and parts buttons disappear, while the task button stays visible; the next
        // check expects all three to be disabled.
        EXPECT_EQ(BarElement(name)->GetOwnVisible(), std::string(name) == "task");
        EXPECT_FALSE(BarElement(name)->IsEnabled());
    }
    peeping->SetScrollLocked(true);  // someone else's lock
    List()->Hide();
    EXPECT_TRUE(peeping->IsScrollLocked());
    EXPECT_TRUE(BarElement("inventory")->GetOwnVisible());
    EXPECT_TRUE(BarElement("parts")->IsEnabled());
    EXPECT_FALSE(BarElement("task")->IsEnabled());  // its game still runs

    // The list's game finishing (won or skipped) gives the task button back;
    // another kind of game's finish does not.
    Ptr<W2DGameFeature::MiniGameFinished> finished = W2DGameFeature::MiniGameFinished::Create();
    finished->name = "puzzle";
    finished->type = MiniGame::NotStandart;
    List()->HandleMessage(finished.Cast<Messaging::Message>());
    EXPECT_FALSE(BarElement("task")->IsEnabled());
    finished->name = "hall_list";
    finished->type = MiniGame::HiddenByName;
    List()->HandleMessage(finished.Cast<Messaging::Message>());
    EXPECT_TRUE(BarElement("task")->IsEnabled());
}

TEST_F(HiddenList, ALoadRebuildsFromTheFoundFlagsWithoutStaleStrikeLines) {
    Fill({{1, "a", "hall", false}, {2, "aa", "hall", false}});
    List()->Show();
    // Strikes the row in the view alone: the game's own flag for item 1 stays false.
    Strike("a");
    ASSERT_TRUE(Canvas()->FindChild("strike_a").IsValid());
    _game->SetItemFound(NumberedGuid(2), true);
    // The rebuild trusts the game's flags and not the old rows. Item 1 is unfound there, so its
    // line goes and its count returns to 1; item 2 was flagged just above, so its row comes back
    // struck.
    List()->OnLoad();
    EXPECT_FALSE(Canvas()->FindChild("strike_a").IsValid());
    EXPECT_TRUE(Canvas()->FindChild("strike_aa").IsValid());
    EXPECT_EQ(List()->GetRemaining("a"), 1);
}

// The levels manager's switch-spot lighting: the levels asked for, and
// whether a spot lit up.
class SwitchSpots : public LevelsManager {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        // Other messages are ignored. Marking this one as handled is how the sender learns that a
        // spot lit up.
        if (message->CheckId(W2DGameFeature::HighLightMinigameSwitchSpots::MessageId)) {
            for (const Util::String& screen : message.Cast<W2DGameFeature::HighLightMinigameSwitchSpots>()->screens) {
                asked.push_back(screen.AsCharPtr());
            }
            if (lit) {
                message->SetHandled(true);
            }
        }
    }
    std::vector<std::string> asked;
    bool lit = false;
};

class OpenedWindows : public MessageManagerBase {
public:
    int32_t OpenMessageWindow(const Util::Guid& textId, float delaySec) override {
        // Logs the text's guid and the delay; std::to_string writes six decimals, so a delay of 0
        // reads "0.000000".
        opened.push_back(std::string(textId.AsString().AsCharPtr()) + " " + std::to_string(delaySec));
        return 1;
    }
    std::vector<std::string> opened;
};

// The list over a scene: the "HOItem" category, one entity per item row of
// the level, each logging "id:Class" of what it receives; the interface in
// cheat mode and an open keyboard.
class HiddenListInScene : public HiddenList {
protected:
    HiddenListInScene() {
        {
            // Ties the "HOItem" category to the "_Instance_HOItem" table, which Fill writes to the
            // game database later. The block ends the raw connection before the server opens the
            // file.
            DbTest::RawDb staticDb(_sandbox / "static.db4");
            staticDb.Exec("CREATE TABLE _Categories (CategoryName TEXT, IsVirtualCategory INTEGER, "
                          "IsSpecialCategory INTEGER, CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)");
            staticDb.Exec("INSERT INTO _Categories VALUES ('HOItem', 0, 0, '', '_Instance_HOItem')");
        }
        _db->OpenStaticDatabase((_sandbox / "static.db4").c_str());
        _input->Open();
        _interface->SetCheatMode(true);
    }
    ~HiddenListInScene() override {
        // Runs before the base destructor, so the category manager is deactivated while the
        // databases are still open.
        _input->Close();
        _categories->OnDeactivate();
    }

    // Fills the list's game and places the level's items in the scene.
    void Enter(const std::vector<Item>& items) {
        // The order matters: Fill creates the table and opens the game database, and only then can
        // the category manager load the hall's instances from it.
        Fill(items);
        _categories->OnActivate();
        _categories->LoadInstances("hall");
        for (const Item& item : items) {
            const auto entries = _categories->FindInstancesByAttr(Attr::Attribute(Attr::Guid, NumberedGuid(item.id)),
                                                                  true, true);
            // Happens for an item of another level as well as for one without a row. Neither gets
            // an entity, so neither can show up in the log.
            if (entries.IsEmpty()) {
                continue;
            }
            Ptr<Game::Entity> entity = Game::Entity::Create();
            entity->SetCategory("HOItem");
            entity->SetValueTable(entries[0].valueTable);
            entity->SetRow(entries[0].row);
            _categories->SetInstanceEntity(entries[0], entity.Get());
            // The port takes just these three messages, so other traffic to the entity stays out
            // of the log.
            Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort(
                {&W2DInputFeature::Clicked::MessageId, &W2DGameFeature::DebugShow::MessageId,
                 &W2DGameFeature::Hint::MessageId});
            // The id is copied into the callback because item is gone by the time a message
            // arrives.
            port->onMessage = [this, id = item.id](const Ptr<Messaging::Message>& message) {
                std::string line = std::to_string(id) + ":" + message->GetClassName().AsCharPtr();
                if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
                    line += message.Cast<W2DInputFeature::Clicked>()->guid == NumberedGuid(id) ? "(own)" : "(other)";
                }
                // An item's hint property takes a hint unless its own is under way.
                if (message->CheckId(W2DGameFeature::Hint::MessageId) && _busyHints.count(id) == 0) {
                    message->SetHandled(true);
                }
                _log.push_back(line);
            };
            entity->GetDispatcher()->AttachPort(port.Cast<Messaging::Port>());
            // Keeps a reference for the length of the test; the category manager was given a bare
            // pointer.
            _entities.push_back(entity);
        }
    }
    // A found item leaves the scene.
    void Leave(int id) {
        const auto entries =
            _categories->FindInstancesByAttr(Attr::Attribute(Attr::Guid, NumberedGuid(id)), true, true);
        // The id must be of an item that Enter placed, as the first entry is used directly.
        // Clearing its entity makes the list pass over the item from then on.
        _categories->SetInstanceEntity(entries[0], nullptr);
    }
    // A frame in which the key went down.
    void PressKey(const char* key) {
        // The key-down must fall into the same input frame as the step, because the list reacts to
        // the press and not to the held key. The release and the second BeginFrame clear it again,
        // so a later Step sees no press.
        _input->BeginFrame();
        Input::InputEvent event;
        event.SetType(Input::InputEvent::KeyDown);
        event.SetKeyCode(static_cast<uint32_t>(Input::Key::FromString(key)));
        _input->PutEvent(event);
        Step(0.05);
        event.SetType(Input::InputEvent::KeyUp);
        _input->PutEvent(event);
        _input->BeginFrame();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // Swapping empties the log, so the next check sees only what came after this one.
        taken.swap(_log);
        return taken;
    }

    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<SwitchSpots> _levels{new SwitchSpots()};
    Ptr<OpenedWindows> _windows{new OpenedWindows()};
    Ptr<CategoryManager> _categories = CategoryManager::Create();
    Ptr<EntityManager> _entityManager = EntityManager::Create();
    std::vector<Ptr<Game::Entity>> _entities;
    std::vector<std::string> _log;
    // Ids of the items that leave a hint unhandled, as if their own were still being shown.
    std::set<int> _busyHints;
};

TEST_F(HiddenListInScene, CheatKeysFindOneItemOfTheLevelPerPressOrShowThemAll) {
    // Item 1 lies in another level, item 4 has no row: neither is touched.
    Enter({{1, "a", "attic", false}, {2, "aa", "hall", false}, {3, "aaa", "hall", false}, {4, nullptr, "", false}});
    List()->Show();
    // One press clicks one item, the first of the level still in the scene. Item 2 gets it now,
    // and item 3 once 2 has left.
    PressKey("C");
    EXPECT_EQ(Take(), (std::vector<std::string>{"2:W2DInputFeature::Clicked(own)"}));
    Leave(2);
    PressKey("C");
    EXPECT_EQ(Take(), (std::vector<std::string>{"3:W2DInputFeature::Clicked(own)"}));
    Step(0.05);
    EXPECT_TRUE(Take().empty());  // only in the frame the key went down

    PressKey("H");
    // The key reaches whatever remains of the level's items, which is item 3 alone after item 2
    // left.
    EXPECT_EQ(Take(), (std::vector<std::string>{"3:W2DGameFeature::DebugShow"}));

    _interface->SetCheatMode(false);
    PressKey("C");
    PressKey("H");
    EXPECT_TRUE(Take().empty());
    _interface->SetCheatMode(true);
    // Cheat mode is on again here, so the silence that follows comes from the list being hidden.
    List()->Hide();
    PressKey("C");
    EXPECT_TRUE(Take().empty());
}

TEST_F(HiddenListInScene, AHintGoesToAnItemOfTheLevelElseLightsTheWayToTheGamesLevels) {
    Enter({{1, "a", "attic", false}, {2, "aa", "hall", false}, {3, "aaa", "hall", false}});
    auto hint = [this]() {
        Ptr<W2DGameFeature::Hint> message = W2DGameFeature::Hint::Create();
        const bool answered = List()->GiveHint(message);
        // The return value and the message's handled flag must agree, since a caller may look at
        // either.
        EXPECT_EQ(message->Handled(), answered);
        return answered;
    };
    // Hidden, the list gives no hint.
    EXPECT_FALSE(hint());
    List()->Show();
    EXPECT_TRUE(hint());
    EXPECT_EQ(Take(), (std::vector<std::string>{"2:W2DGameFeature::Hint"}));
    // An item whose hint is still under way turns the next one down: no
    // answer, so no recharge, and no way to other levels either.
    _busyHints.insert(2);
    EXPECT_FALSE(hint());
    // Item 3 is free but is not tried instead: the first item's refusal ends the request.
    EXPECT_EQ(Take(), (std::vector<std::string>{"2:W2DGameFeature::Hint"}));
    EXPECT_TRUE(_levels->asked.empty());
    EXPECT_TRUE(_windows->opened.empty());
    _busyHints.clear();
    Leave(2);
    EXPECT_TRUE(hint());
    EXPECT_EQ(Take(), (std::vector<std::string>{"3:W2DGameFeature::Hint"}));
    EXPECT_TRUE(_levels->asked.empty());

    // Nothing of the list left in the hall: the spots to the game's levels.
    Leave(3);
    struct Case {
        bool lit;
        std::vector<std::string> opened;
    };
    // Levels are asked for in both cases, but the message window opens only if a spot lit up.
    const Case cases[] = {{false, {}}, {true, {"2d979219-1544-46df-bfcb-279e781b234b 0.000000"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        _levels->lit = c.lit;
        _levels->asked.clear();
        _windows->opened.clear();
        // Lighting the way does not count as an answered hint, whether or not a spot lit up.
        EXPECT_FALSE(hint());
        // The names come from the game's own list "hall;attic", so the current level is asked for
        // as well.
        EXPECT_EQ(_levels->asked, (std::vector<std::string>{"hall", "attic"}));
        EXPECT_EQ(_windows->opened, c.opened);
        EXPECT_TRUE(Take().empty());
    }
}

} // namespace
