/*
 * Runs the soup recipe against a level made of watched entities and trigger rows. A click on the
 * current operation's object shows and hides entities, moves the marker and advances to the next
 * operation whose prerequisites are done; a timer trigger that has completed is noticed on a frame
 * and moves on without marking the operation done. The fixture turns sent messages and trigger
 * states into short strings, and reading them also empties or resets them, so a test must drain
 * earlier effects before the step it checks. Entities and triggers have to exist before the game
 * is loaded and started.
 */
#include "db/Reader.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "minigames/InterimSoup.h"
#include "minigames/MiniGameWorld.h"
#include "script/Trigger.h"
#include "script/TriggersManager.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The order fixes the entities' Guid numbers: "aloe" is 100 and "lid", the fifteenth, is 114. The
// game itself keeps its objects sorted by name.
const Strings kObjects = {"aloe",      "calendula",  "camomile",   "pot_camomile", "pot_calendula",
                          "cucumber",  "pot_green",  "blender_green", "blender_green_more", "pot_yellow",
                          "ice_w",     "ice_empty",  "ice_liquid", "oil",          "lid"};
// Numbered on from the objects, 115 to 123. Markers are not listed among the game's items.
const Strings kMarkers = {"calendula_t", "camomile_t", "ice_empty_t",          "ice_liquid_t", "lid_t",
                          "cucumber_t",  "aloe_t",     "blender_green_more_t", "oil_t"};
// This is also the row order in the trigger table, and therefore the order in which Moved reports
// them.
const Strings kLevelTriggers = {"indctr_pot_start",     "indctr_pot_clear",    "indctr_blender_start",
                                "indctr_blender_clear", "indctr_fridge_start", "indctr_fridge_clear",
                                "onWrongClick",         "onTimeRunOut",        "onFinished"};

// The recipe's kitchen on "hall": an entity for every object and marker,
// each listing what it is shown or hidden as "<name> on|off"; the row
// "soup" lists the objects' entities as its Items. The triggers are rows of
// "_Instance_Trigger" without statements, so they only change state; a
// trigger "onWrongClick" of "study" comes first in row order.
class InterimSoupTest : public MiniGamesTest::MiniGameWorld {
protected:
    InterimSoupTest() {
        int n = 100;
        // The entities are made before a test body runs, so that a load or start on "hall" finds
        // them by Guid.
        for (const std::string& name : kObjects) {
            _entities[name] = Spawn(name, n++);
        }
        for (const std::string& name : kMarkers) {
            _entities[name] = Spawn(name, n++);
        }
    }

    // Creates an entity through the category and factory managers, as an "Item" on "hall", and
    // keeps it in the fixture.
    Ptr<Game::Entity> Spawn(const std::string& name, int n) {
        Util::Array<Attr::Attribute> attrs;
        attrs.Append(Attr::Attribute(Attr::Guid, TestSupport::NumberedGuid(n)));
        attrs.Append(Attr::Attribute(Attr::Name, Util::String(name.c_str())));
        attrs.Append(Attr::Attribute(Attr::Level, Util::String("hall")));
        const CategoryManager::Entry entry = _categoryManager->CreateInstanceFromAttrs("Item", attrs);
        _made.push_back(_factoryManager->CreateEntityByCategory(entry.category, entry.valueTable, entry.row, false));
        // Watched under its name before it is attached, so the messages sent to it can be listed
        // later.
        Watch(_made.back(), name);
        _entityManager->AttachEntity(_made.back());
        return _made.back();
    }
    // An unknown name throws from the map rather than giving an empty Guid that would look like a
    // wrong click.
    Util::Guid GuidOf(const std::string& name) { return _entities.at(name)->GetGuid(Attr::Guid); }
    std::string ItemList(const Strings& names) {
        std::string text;
        for (const std::string& name : names) {
            text += (text.empty() ? "" : ";") + std::string(GuidOf(name).AsString().AsCharPtr());
        }
        return text;
    }

    // Creates the trigger table, adds one row per name and loads the rows into the triggers
    // manager. The rows are collected in one script, so the load happens after all of them are
    // stored.
    void MakeTriggers(const Strings& hallTriggers) {
        std::string sql =
            "CREATE TABLE _Instance_Trigger (TaskGUID BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, _Level TEXT, "
            "TriggerCategory TEXT, State TEXT, CurrentAction TEXT, Repeat INTEGER, AlwaysRunning INTEGER, "
            "ConditionBlock BLOB, ConditionRef BLOB, StatementBlock BLOB, StatementRef BLOB);";
        int n = 300;
        // Appends to the script and takes the next Guid number, starting at 300; both are captured
        // by reference, so the calls build on each other.
        const auto row = [&](const std::string& name, const char* level) {
            sql += "INSERT INTO _Instance_Trigger (TaskGUID, Name, _Level, TriggerCategory, State, Repeat, "
                   "AlwaysRunning) VALUES (" +
                   TestSupport::NumberedGuidSql(n++) + ", '" + name + "', '" + level + "', '', 'notstarted', 0, 0);";
        };
        // Comes first so that a search by name alone would meet the "study" trigger before the one
        // on "hall".
        row("onWrongClick", "study");
        for (const std::string& name : hallTriggers) {
            row(name, "hall");
        }
        Exec(sql);
        _triggers->LoadTriggers();
    }

    // The game of the row, loaded on the current level.
    Ptr<InterimSoup> Load(const std::string& items, const Strings& triggers = kLevelTriggers) {
        // The triggers are loaded before the game, which looks them up by name and level.
        MakeTriggers(triggers);
        AddGameRow(1, "interimSoup", "notstandart", "notstarted", "hall", items);
        _miniGames->OnLoad();
        const Ptr<MiniGame> game = _miniGames->GetMiniGameByName("interimSoup");
        EXPECT_TRUE(game.IsValid() && game->IsA(InterimSoup::RTTI));
        return game.Cast<InterimSoup>();
    }
    // Loaded and started with every object listed; what the start sent and
    // moved is taken.
    Ptr<InterimSoup> Started() {
        const Ptr<InterimSoup> soup = Load(ItemList(kObjects));
        _miniGames->StartMiniGame("interimSoup");
        // Both results are dropped: the calls are made for their side effect of clearing what the
        // start sent and moved.
        Shown();
        Moved();
        return soup;
    }

    void Click(const std::string& name) { ClickGuid(GuidOf(name)); }
    void ClickGuid(const Util::Guid& guid) {
        Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
        click->guid = guid;
        _miniGames->HandleMessage(click.Cast<Messaging::Message>());
    }
    void Skip() { _miniGames->HandleMessage(Ptr<Messaging::Message>(W2DGameFeature::SkipClicked::Create())); }
    // Puts the named timer into the completed state, as if it had run out, and runs one frame,
    // because the game looks at its timers there and not when the state changes.
    void TimeOut(const char* timer) {
        _triggers->FindTrigger(timer)->SetState(Script::Trigger::Completed);
        _miniGames->OnFrame();
    }
    // The click object of the current operation.
    std::string Expected(const Ptr<InterimSoup>& soup) const {
        const InterimSoup::Operation& operation = soup->GetOperations()[soup->GetCurrentOperation()];
        return soup->GetObjects().KeyAtIndex(operation.clickObject).AsCharPtr();
    }

    // The visibility changes sent since the last look, "<name> on|off".
    Strings Shown() {
        // Keeps the text before the first space and the part from the last one on, so "aloe
        // W2DGraphicsFeature::SetVisibilityMsg on" becomes "aloe on". Taking the lines empties the
        // record, so a second call lists only later changes.
        Strings shown;
        for (const std::string& line : TakeSent()) {
            const size_t space = line.find(' ');
            shown.push_back(line.substr(0, space) + line.substr(line.rfind(' ')));
        }
        return shown;
    }
    // The hall triggers that were started or stopped since the last look, in
    // row order, "<name> running|completed"; each is set back to not started.
    Strings Moved() {
        // Lists states, not events: a trigger started twice appears once, and the order is that of
        // the rows, not that of the starts. Resetting them lets the next call see a new start and
        // keeps an old time-out from being noticed again.
        Strings moved;
        for (const Ptr<Script::Trigger>& trigger : _triggers->GetTriggers()) {
            const int32_t state = trigger->GetState();
            if (state == Script::Trigger::NotStarted) {
                continue;
            }
            moved.push_back(std::string(trigger->GetName().AsCharPtr()) + " " + trigger->GetLevel().AsCharPtr() +
                            (state == Script::Trigger::Running ? " running" : " completed"));
            trigger->SetState(Script::Trigger::NotStarted);
        }
        return moved;
    }
    // Counts all finish announcements since the fixture was made, which shows a second finish as
    // 2.
    size_t Wins() const {
        return static_cast<size_t>(std::count(_announced->received.begin(), _announced->received.end(),
                                              std::string("W2DGameFeature::MiniGameFinished")));
    }

    Ptr<TriggersManager> _triggers = TriggersManager::Create();
    std::map<std::string, Ptr<Game::Entity>> _entities;
};

TEST_F(InterimSoupTest, TheRecipeIsTheFixedObjectAndOperationTables) {
    TestSupport::ExpectRegistered({"InterimSoup", "INSP", "MiniGame"});
    const Ptr<InterimSoup> soup = InterimSoup::Create();
    // Built on a game without a row or a level, so no object has an entity yet.
    soup->BuildTables();
    const std::map<std::string, bool> visibleAtStart = {
        {"aloe", true},           {"calendula", true},      {"camomile", true},    {"pot_camomile", false},
        {"pot_calendula", false}, {"cucumber", true},       {"pot_green", false},  {"blender_green", false},
        {"blender_green_more", false}, {"pot_yellow", false}, {"ice_w", false},  {"ice_empty", true},
        {"ice_liquid", false},    {"oil", true},            {"lid", true}};
    ASSERT_EQ(soup->GetObjects().Size(), 15);
    for (int i = 0; i < soup->GetObjects().Size(); i++) {
        // The keys come in name order, so the expected flag is looked up by name instead of by
        // position.
        const std::string name = soup->GetObjects().KeyAtIndex(i).AsCharPtr();
        EXPECT_EQ(soup->GetObjects().ValueAtIndex(i).visible, visibleAtStart.at(name)) << name;
        EXPECT_FALSE(soup->GetObjects().ValueAtIndex(i).entity.IsValid()) << name;
    }

    struct Row {
        const char* click;
        const char* indicator;
        const char* hide2;
        const char* shows;
        // Indexes of rows in this same table: the lid, row 4, needs 0, 1 and 3 to be done.
        std::vector<int32_t> prerequisites;
        const char* marker;
    };
    // The ice objects' markers follow the indicator, not the clicked object: on the fridge it is
    // "ice_empty_t" and on the pot "ice_liquid_t", so rows 2 and 8 click the same object under
    // different markers.
    const std::vector<Row> table = {
        {"calendula", "pot", "", "pot_calendula", {}, "calendula_t"},
        {"camomile", "pot", "", "pot_camomile", {}, "camomile_t"},
        {"ice_empty", "fridge", "", "ice_liquid", {}, "ice_empty_t"},
        {"ice_liquid", "pot", "", "ice_empty", {2}, "ice_liquid_t"},
        {"lid", "pot", "", "pot_yellow", {0, 1, 3}, "lid_t"},
        {"cucumber", "blender", "", "blender_green", {}, "cucumber_t"},
        {"aloe", "blender", "", "blender_green_more", {}, "aloe_t"},
        {"blender_green_more", "pot", "blender_green", "pot_green", {5, 6}, "blender_green_more_t"},
        {"ice_empty", "pot", "", "ice_liquid", {4, 7}, "ice_liquid_t"},
        {"ice_liquid", "fridge", "", "ice_w", {8}, "ice_empty_t"},
        {"oil", "pot", "", "", {}, "oil_t"},
    };
    // A negative index means that the operation has no such object and is compared as an empty
    // name.
    const auto nameOf = [&](int32_t index) {
        return index < 0 ? std::string() : std::string(soup->GetObjects().KeyAtIndex(index).AsCharPtr());
    };
    // Stops before the loop if the sizes differ, since the loop indexes the operations by the
    // table's rows.
    ASSERT_EQ(soup->GetOperations().Size(), static_cast<int>(table.size()));
    for (size_t i = 0; i < table.size(); i++) {
        SCOPED_TRACE(i);
        const InterimSoup::Operation& operation = soup->GetOperations()[static_cast<int>(i)];
        EXPECT_EQ(nameOf(operation.clickObject), table[i].click);
        EXPECT_EQ(InterimSoup::IndicatorName(operation.indicator).AsCharPtr(), std::string(table[i].indicator));
        // The click object always leaves the scene.
        EXPECT_EQ(nameOf(operation.hideObject), table[i].click);
        EXPECT_EQ(nameOf(operation.hideObject2), table[i].hide2);
        EXPECT_EQ(nameOf(operation.showObject), table[i].shows);
        std::vector<int32_t> prerequisites(operation.prerequisites.begin(), operation.prerequisites.end());
        EXPECT_EQ(prerequisites, table[i].prerequisites);
        EXPECT_EQ(soup->MarkerName(operation).AsCharPtr(), std::string(table[i].marker));
        EXPECT_FALSE(operation.done);
    }
    // No operation is current until the game starts.
    EXPECT_EQ(soup->GetCurrentOperation(), -1);
    EXPECT_EQ(InterimSoup::IndicatorTrigger(InterimSoup::Blender, "_clear"), "indctr_blender_clear");
}

TEST_F(InterimSoupTest, IndicatorsOutsideTheThreeAreFatal) {
    EXPECT_EQ(InterimSoup::IndicatorFromName("fridge"), InterimSoup::Fridge);
    // The three valid values are bounded on both sides: 3 is the first above them and -1 the first
    // below.
    EXPECT_EXIT(InterimSoup::IndicatorName(3), ::testing::ExitedWithCode(3),
                "W2DGame::InterimSoup : Unknown type of indicator");
    EXPECT_EXIT(InterimSoup::IndicatorName(-1), ::testing::ExitedWithCode(3),
                "W2DGame::InterimSoup : Unknown type of indicator");
    EXPECT_EXIT(InterimSoup::IndicatorFromName("oven"), ::testing::ExitedWithCode(3),
                "W2DGame::InterimSoup : Unknown indicator name");
    // The names are compared with their case, so "Pot" is as unknown as "oven".
    EXPECT_EXIT(InterimSoup::IndicatorFromName("Pot"), ::testing::ExitedWithCode(3),
                "W2DGame::InterimSoup : Unknown indicator name");
}

TEST_F(InterimSoupTest, TheSearchRunsCyclicallyPastBlockedOperationsAndEndsWithTheStart) {
    const Ptr<InterimSoup> soup = InterimSoup::Create();
    soup->BuildTables();
    struct Case {
        int32_t from;
        int32_t next;
    };
    // Nothing done: 3 and 4 wait for 2, 8 and 9 for the later ones; past the
    // last the search wraps to 0.
    for (const Case& c : {Case{0, 1}, Case{2, 5}, Case{3, 5}, Case{7, 10}, Case{8, 10}, Case{10, 0}, Case{-1, 0}}) {
        EXPECT_EQ(soup->NextOperation(c.from), c.next) << c.from;
    }
}

TEST_F(InterimSoupTest, AStartShowsTheRecordedSceneAndRunsOperationZero) {
    const Ptr<InterimSoup> soup = Load(ItemList(kObjects));
    // Drops whatever the load sent, so that the list below holds the start's messages alone.
    TakeSent();
    _miniGames->StartMiniGame("interimSoup");
    EXPECT_EQ(soup->GetState(), MiniGame::Running);
    EXPECT_EQ(soup->GetCurrentOperation(), 0);
    // Every object in name order with its start visibility, then the marker.
    EXPECT_EQ(Shown(), (Strings{"aloe on", "blender_green off", "blender_green_more off", "calendula on",
                                "camomile on", "cucumber on", "ice_empty on", "ice_liquid off", "ice_w off", "lid on",
                                "oil on", "pot_calendula off", "pot_camomile off", "pot_green off", "pot_yellow off",
                                "calendula_t on"}));
    // The clear triggers stay untouched: a start has no earlier timer to stop.
    EXPECT_EQ(Moved(), (Strings{"indctr_pot_start hall running"}));
    for (const std::string& name : kObjects) {
        EXPECT_EQ(soup->GetObjects()[name.c_str()].entity, GuidOf(name)) << name;
    }
}

TEST_F(InterimSoupTest, ACorrectClickMovesTheSceneAndAWrongOneOnlyStartsItsTrigger) {
    const Ptr<InterimSoup> soup = Started();
    // The object of another operation is as wrong as one outside the recipe.
    Click("camomile");
    ClickGuid(TestSupport::NumberedGuid(999));
    // One entry stands for both wrong clicks, because the state is read once after them. The
    // "study" trigger of the same name is not listed, so it was not started.
    EXPECT_EQ(Moved(), (Strings{"onWrongClick hall running"}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(soup->GetCurrentOperation(), 0);

    Click("calendula");
    // The new object is shown before the clicked one is hidden, and the old marker goes off before
    // the next one comes on.
    EXPECT_EQ(Shown(), (Strings{"pot_calendula on", "calendula off", "calendula_t off", "camomile_t on"}));
    // The pot's timer stopped, then started anew for the next pot operation.
    EXPECT_EQ(Moved(), (Strings{"indctr_pot_start hall running", "indctr_pot_clear hall running"}));
    EXPECT_EQ(soup->GetCurrentOperation(), 1);
    EXPECT_TRUE(soup->GetOperations()[0].done);
    EXPECT_FALSE(soup->GetObjects()["calendula"].visible);
    EXPECT_TRUE(soup->GetObjects()["pot_calendula"].visible);

    // Operation 7 hides its second object too.
    for (const char* name : {"camomile", "ice_empty", "ice_liquid", "lid", "cucumber", "aloe"}) {
        Click(name);
    }
    ASSERT_EQ(soup->GetCurrentOperation(), 7);
    Shown();
    Moved();
    Click("blender_green_more");
    // "blender_green" is the second object to be hidden. The next marker is "ice_liquid_t", since
    // operation 8 became available with 4 and 7 done.
    EXPECT_EQ(Shown(), (Strings{"pot_green on", "blender_green_more off", "blender_green off",
                                "blender_green_more_t off", "ice_liquid_t on"}));
    EXPECT_EQ(Moved(), (Strings{"indctr_pot_start hall running", "indctr_pot_clear hall running"}));
}

TEST_F(InterimSoupTest, WithoutTimeOutsTheOperationsRunInOrderAndTheLastFinishesOnce) {
    const Ptr<InterimSoup> soup = Started();
    // Records the operation current at the start and after each click, so the closing -1 is part
    // of the expected order.
    std::vector<int32_t> order = {soup->GetCurrentOperation()};
    while (soup->GetState() == MiniGame::Running) {
        // Each correct click marks one operation done, so the loop ends after eleven of them.
        Click(Expected(soup));
        order.push_back(soup->GetCurrentOperation());
    }
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1}));
    EXPECT_EQ(soup->GetState(), MiniGame::Completed);
    EXPECT_EQ(Wins(), 1u);
    const Strings moved = Moved();
    // The triggers were not reset during the loop, but a single entry is what the state list can
    // show; the number of finishes is checked by Wins.
    EXPECT_EQ(std::count(moved.begin(), moved.end(), "onFinished hall running"), 1);
    EXPECT_EQ(std::count(moved.begin(), moved.end(), "onWrongClick hall running"), 0);
    // A finished recipe judges no more clicks.
    Click("oil");
    // Sent to the game directly as well, so the check does not rest on the manager holding the
    // click back.
    soup->HandleMessage(Ptr<Messaging::Message>(W2DInputFeature::Clicked::Create()));
    EXPECT_TRUE(Moved().empty());
    EXPECT_EQ(Wins(), 1u);
}

TEST_F(InterimSoupTest, ATimeOutClearsTheOperationAndTheSearchComesBackToItLater) {
    const Ptr<InterimSoup> soup = Started();
    Click("calendula");
    Click("camomile");
    ASSERT_EQ(soup->GetCurrentOperation(), 2);
    Shown();
    Moved();
    // A start trigger that has not run out yet is no time-out.
    _miniGames->OnFrame();
    EXPECT_EQ(soup->GetCurrentOperation(), 2);

    TimeOut("indctr_fridge_start");
    // Only the markers change on a time-out: the clicked object stays and its result is not shown.
    EXPECT_EQ(Shown(), (Strings{"ice_empty_t off", "cucumber_t on"}));
    // The fridge's start trigger is still "completed" as TimeOut left it, while the clear trigger
    // runs and the blender's timer starts for operation 5.
    EXPECT_EQ(Moved(), (Strings{"indctr_blender_start hall running", "indctr_fridge_start hall completed",
                                "indctr_fridge_clear hall running", "onTimeRunOut hall running"}));
    EXPECT_FALSE(soup->GetOperations()[2].done);

    // 3 and 4 wait for 2: on to 5, 6, 7 and 10, then back round to 2.
    std::vector<int32_t> order = {soup->GetCurrentOperation()};
    while (soup->GetState() == MiniGame::Running) {
        Click(Expected(soup));
        order.push_back(soup->GetCurrentOperation());
    }
    // Operation 7 is free once 5 and 6 are done; 8 still lacks 4, so 10 follows. The search then
    // wraps to 2, which frees 3 and 4, and these in turn free 8 and 9.
    EXPECT_EQ(order, (std::vector<int32_t>{5, 6, 7, 10, 2, 3, 4, 8, 9, -1}));
}

TEST_F(InterimSoupTest, ATimeOutOnTheOnlyAvailableOperationStartsItAgain) {
    const Ptr<InterimSoup> soup = Started();
    // Clicks through 0 to 9, which leaves operation 10 as the single one not done.
    while (soup->GetCurrentOperation() != 10) {
        Click(Expected(soup));
    }
    Shown();
    Moved();
    TimeOut("indctr_pot_start");
    EXPECT_EQ(soup->GetCurrentOperation(), 10);
    // The search comes round to the same operation, so its marker goes off and on again.
    EXPECT_EQ(Shown(), (Strings{"oil_t off", "oil_t on"}));
    // The start trigger was completed by the time-out; reading "running" here shows that it was
    // started anew.
    EXPECT_EQ(Moved(), (Strings{"indctr_pot_start hall running", "indctr_pot_clear hall running",
                                "onTimeRunOut hall running"}));
}

TEST_F(InterimSoupTest, SkipFinishesAtOnceLeavingTheMarkerAndTheTimer) {
    const Ptr<InterimSoup> soup = Started();
    Click("calendula");
    Shown();
    Moved();
    // Moved has just reset the timer, so it is set running by hand to see whether the skip touches
    // it.
    _triggers->FindTrigger("indctr_pot_start")->SetState(Script::Trigger::Running);
    Skip();
    EXPECT_EQ(soup->GetState(), MiniGame::Completed);
    EXPECT_EQ(Wins(), 1u);
    EXPECT_TRUE(Shown().empty());
    // No clear trigger is listed and the timer still runs: a skip goes straight to the finish
    // without ending the current operation.
    EXPECT_EQ(Moved(), (Strings{"indctr_pot_start hall running", "onFinished hall running"}));
}

TEST_F(InterimSoupTest, TheTableIsReadOnTheMainMenuAndBoundWhenTheKitchenIsEntered) {
    // The kitchen's entities are not there on the main menu: their Guids
    // bind nothing, and that is no error.
    SetLevel("menu_final");
    // Guid 998 belongs to no entity on any level, so it remains a plain entry in the items.
    const Ptr<InterimSoup> soup = Load(ItemList(kObjects) + ";" + TestSupport::NumberedGuidText(998));
    ASSERT_TRUE(soup.IsValid());
    EXPECT_TRUE(soup->IsLoaded());
    // The fifteen objects and the extra Guid are all kept, bound or not.
    EXPECT_EQ(soup->GetItems().Size(), 16);
    for (int i = 0; i < soup->GetObjects().Size(); i++) {
        EXPECT_FALSE(soup->GetObjects().ValueAtIndex(i).entity.IsValid());
    }
    // Entering the kitchen binds them.
    SetLevel("hall");
    // Binding happens again on entering, so the game loaded on the menu need not be read a second
    // time.
    soup->OnEnter();
    for (const std::string& name : kObjects) {
        EXPECT_EQ(soup->GetObjects()[name.c_str()].entity, GuidOf(name)) << name;
    }
}

TEST_F(InterimSoupTest, AnObjectMissingFromTheItemsEndsOnlyByTimeOut) {
    Strings listed = kObjects;
    // The calendula's entity still exists on the level; it is merely absent from the game's items.
    listed.erase(std::find(listed.begin(), listed.end(), "calendula"));
    Load(ItemList(listed));
    _miniGames->StartMiniGame("interimSoup");
    const Ptr<InterimSoup> soup = _miniGames->GetMiniGameByName("interimSoup").Cast<InterimSoup>();
    EXPECT_FALSE(soup->GetObjects()["calendula"].entity.IsValid());
    // Clears the timer start of operation 0, so that the wrong click is listed by itself.
    Moved();
    // With no entity bound, the right object's click cannot match and is judged wrong, although it
    // is the one operation 0 asks for.
    Click("calendula");
    EXPECT_EQ(Moved(), (Strings{"onWrongClick hall running"}));
    EXPECT_EQ(soup->GetCurrentOperation(), 0);
    // The time-out is the way past such an operation; it stays undone, so the search will offer it
    // again later.
    TimeOut("indctr_pot_start");
    EXPECT_EQ(soup->GetCurrentOperation(), 1);
}

TEST_F(InterimSoupTest, TriggersTheLevelLacksAreIgnoredWithOneWarningEach) {
    // Made before the load, so that warnings from the load and the start are recorded too.
    TestSupport::ReportRecorder reports;
    // The kitchen has only its indicator triggers; "onWrongClick" lives on another level.
    const Ptr<InterimSoup> soup = Load(ItemList(kObjects), {"indctr_pot_start", "indctr_pot_clear"});
    _miniGames->StartMiniGame("interimSoup");
    Moved();
    // Operation 0 waits for the calendula, so both clicks are wrong and ask for the same missing
    // trigger twice.
    Click("lid");
    Click("oil");
    // The other level's trigger stays as it was.
    EXPECT_TRUE(Moved().empty());
    // Counts the places where the text occurs in everything printed so far, moving on by one
    // character after each hit.
    const auto count = [&](const std::string& text) {
        const std::string printed = reports.Printed();
        size_t found = 0;
        for (size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + 1)) {
            found++;
        }
        return found;
    };
    EXPECT_EQ(count("no trigger 'onWrongClick'"), 1u);
    // A missing start trigger reads as not run out: the blender's operations never time out.
    while (soup->GetCurrentOperation() != 5) {
        Click(Expected(soup));
    }
    // Two frames ask for the missing blender timer repeatedly, and neither may count as a
    // time-out.
    _miniGames->OnFrame();
    _miniGames->OnFrame();
    EXPECT_EQ(soup->GetCurrentOperation(), 5);
    EXPECT_EQ(count("no trigger 'indctr_fridge_start'"), 1u);
    EXPECT_NE(reports.Printed().find("no trigger 'indctr_blender_start'"), std::string::npos);
}

} // namespace
