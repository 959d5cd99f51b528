/*
 * Drives a MiniGamesManager against a small database made for the test and checks which rows
 * become games, which games get calls and messages, what is announced and what a save writes back.
 * The fixture's constructor creates and opens the database, sets the current level and attaches
 * the manager, but the games appear only when a test calls _unit->OnLoad(). Test doubles note what
 * reaches them: TestPuzzle and StartedScreen share one static list, so the order between game and
 * screen can be checked, while the sound manager, port and click condition keep lists of their
 * own. Tests clear these lists between steps to see one step alone.
 */
#include "db/Database.h"
#include "game/GameAttributes.h"
#include "game/GameDbFixture.h"
#include "game/GlobalAttrsManager.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGamesManager.h"
#include "script/Condition.h"
#include "script/TriggersManager.h"
#include "support/NumberedGuids.h"
#include "support/RecordingPort.h"
#include "support/ReportRecorder.h"
#include "views/InterfaceManager.h"
#include "views/ViewContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A game type the table names by its row's name; it lists what it is asked.
class TestPuzzle : public MiniGame {
    CORVANE_DECLARE_CLASS(TestPuzzle);

public:
    // The overrides that have work to do in the base class log first and then call it, so an entry
    // stands before anything the base call causes. OnLoaded, OnEnter, OnFrame and HandleMessage
    // only log.
    void OnLoaded() override { Log("loaded"); }
    void Start() override {
        Log("start");
        MiniGame::Start();
    }
    void OnEnter() override { Log("enter"); }
    void OnLeave() override {
        Log("leave");
        MiniGame::OnLeave();
    }
    void Stop() override {
        Log("stop");
        MiniGame::Stop();
    }
    void OnFrame() override { Log("frame"); }
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        Log(message->GetClassName().AsCharPtr());
    }
    // An entry is the row's name, a space and the call, as in "testPuzzle start". Rows 1 and 6
    // share the name "testPuzzle" and so can't be told apart here, while row 7 differs by its
    // capital T.
    void Log(const std::string& what) { calls.push_back(std::string(GetName().AsCharPtr()) + " " + what); }

    // Static, so all the puzzles write to one list in call order and it outlives each test; the
    // fixture's constructor empties it.
    static std::vector<std::string> calls;
};
std::vector<std::string> TestPuzzle::calls;
CORVANE_IMPLEMENT_CLASS(TestPuzzle, "TPZL", MiniGame);
CORVANE_REGISTER_CLASS(TestPuzzle);

namespace {

using TestSupport::NumberedGuidSql;
using TestSupport::NumberedGuidText;

class RecordingSound : public SoundManager {
public:
    // Keeps the name of each StartEffect and drops other messages. The base class isn't called, so
    // the request ends here.
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(W2DGameFeature::StartEffect::MessageId)) {
            effects.push_back(message.Cast<W2DGameFeature::StartEffect>()->sound.AsCharPtr());
        }
    }
    std::vector<std::string> effects;
};

// The values follow the column order of kCreateTable: NormalName is left empty and Items holds
// "kept", which lets the save test see whether that column survives. The strings go into the SQL
// unescaped, so they must not contain a single quote. The text is the Guid of the game's help
// text, or empty for a game without one.
std::string Row(int n, const std::string& name, const std::string& type, const std::string& status,
                const std::string& level, const std::string& text = "") {
    return "INSERT INTO _Instance_MiniGame VALUES (" + NumberedGuidSql(n) + ", '" + name + "', '" + type + "', '" +
           status + "', '" + level + "', '', '" + text + "', 'kept')";
}

// The Guid is a BLOB key and not the rowid, so SQLite numbers the rows 1, 2, 3 in the order they
// are inserted. The save test selects by rowid and relies on this.
const char* const kCreateTable =
    "CREATE TABLE _Instance_MiniGame (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, GameType TEXT, "
    "GameStatus TEXT, GameLevel TEXT, NormalName TEXT, Text TEXT, Items TEXT)";

class MiniGamesManagerTest : public GameTest::GameDbFixture {
protected:
    // Seven rows cover the cases of the load: a name that is a class (1, 6, 7), a "pieces" row
    // whose name is no class (2), a status with a capital (3), a game of another level already won
    // (4) and a name that belongs to a manager (5). The trigger table stays empty and serves the
    // test that loads a TriggersManager.
    MiniGamesManagerTest() {
        TestPuzzle::calls.clear();
        MakeDb("game.db4", {kCreateTable,
                            Row(1, "testPuzzle", "pieces", "notstarted", "hall", NumberedGuidText(40)),
                            Row(2, "plainPieces", "pieces", "running", "hall"),
                            Row(3, "cover", "CoverItems", "Running", "hall"),
                            Row(4, "scripted", "script", "completed", "study"),
                            Row(5, "miniGamesManager", "default", "notstarted", "hall"),
                            Row(6, "testPuzzle", "default", "running", "hall"),
                            Row(7, "TestPuzzle", "pieces", "running", "study"),
                            "CREATE TABLE _Instance_Trigger (TaskGUID BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                            "_Level TEXT, TriggerCategory TEXT, State TEXT, CurrentAction TEXT, Repeat INTEGER, "
                            "AlwaysRunning INTEGER, ConditionBlock BLOB, ConditionRef BLOB, StatementBlock BLOB, "
                            "StatementRef BLOB)"});
        OpenGameDb("game.db4");
        // Set before any load, because the manager goes by the current level when it enters games.
        SetLevel("hall");
        _unit->OnActivate();
        _unit->AttachManager(_manager.Cast<Game::Manager>());
        // Attached before the load too, so announcements made at any later point are recorded.
        _manager->AttachPort(_port.Cast<Messaging::Port>());
    }

    void SetLevel(const char* level) { _globals->SetString(Attr::CurrentLevel, level); }
    // Each game reads "name:class:type:state" with the enum values as numbers:
    // "scripted:Script:10:2" is a Script of type 10 in state 2, completed.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Ptr<MiniGame>& game : _manager->GetMiniGames()) {
            names.push_back(std::string(game->GetName().AsCharPtr()) + ":" + game->GetClassName().AsCharPtr() + ":" +
                            std::to_string(game->GetType()) + ":" + std::to_string(game->GetState()));
        }
        return names;
    }
    // Counts loaded games, not rows. Row 2 yields no game, so At(1) is "cover" from row 3.
    Ptr<MiniGame> At(int index) const { return _manager->GetMiniGames()[index]; }

    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<MiniGamesManager> _manager = MiniGamesManager::Create();
    Ptr<RecordingSound> _sound{new RecordingSound()};
    Ptr<TestSupport::RecordingPort> _port{new TestSupport::RecordingPort(
        {&W2DGameFeature::MiniGameStarted::MessageId, &W2DGameFeature::MiniGameFinished::MessageId})};
};

// Seven rows give six games, since "plainPieces" is dropped. The last number is the state: 0 not
// started, 1 running, 2 completed. "cover" is stored as "Running" and comes out as 0.
TEST_F(MiniGamesManagerTest, TableRowsBecomeGamesByClassNameOrTypeCode) {
    // Made before the load, as the warning is printed during it.
    TestSupport::ReportRecorder reports;
    _unit->OnLoad();
    ASSERT_TRUE(_manager->AreGamesLoaded());
    // "pieces" rows live only when their name names a game class; a row named
    // like a manager is a plain game of its type, with a warning naming it;
    // status names are case-sensitive.
    EXPECT_EQ(Names(), (std::vector<std::string>{"testPuzzle:TestPuzzle:3:0", "cover:HOMiniGame:9:0",
                                                 "scripted:Script:10:2", "miniGamesManager:MiniGame:0:0",
                                                 "testPuzzle:TestPuzzle:0:1", "TestPuzzle:TestPuzzle:3:1"}));
    EXPECT_EQ(MiniGamesManagerBase::Instance(), _manager.Get());
    EXPECT_NE(reports.Printed().find("miniGamesManager"), std::string::npos);
    // The Text column of row 1 holds Guid 40; row 3 has an empty text, which gives an invalid Guid
    // and not an error.
    EXPECT_EQ(At(0)->GetHelpTextId(), TestSupport::NumberedGuid(40));
    EXPECT_FALSE(At(1)->GetHelpTextId().IsValid());
    // The first game of a name answers for it.
    EXPECT_EQ(_manager->GetMiniGameByName("testPuzzle"), At(0));
    // Row 6 has the same name and is running, but the first game, row 1, is asked and has not
    // started.
    EXPECT_FALSE(_manager->IsMiniGameRunning("testPuzzle"));
    EXPECT_TRUE(_manager->IsMiniGameCompleted("scripted"));
    // An unknown name counts as not running.
    EXPECT_FALSE(_manager->IsMiniGameRunning("nobody"));
    // Rows 1, 3, 5 and 6; the level's games are counted whatever their state.
    EXPECT_EQ(_manager->GetMiniGamesOfLevel("hall").Size(), 4);
}

// Only row 6 is both running and on the hall. Row 1 has not started and row 7 is running on the
// study, so neither logs anything at the load.
TEST_F(MiniGamesManagerTest, LevelLoadReentersRunningGamesOfTheLevelOnly) {
    _unit->OnLoad();
    // Fresh objects: the running game of the hall is started again, then entered.
    EXPECT_EQ(TestPuzzle::calls, (std::vector<std::string>{"testPuzzle loaded", "testPuzzle start", "testPuzzle enter"}));
    TestPuzzle::calls.clear();
    // The games are already loaded now, so this load keeps the objects and only enters the running
    // one, without loading or starting it again.
    _unit->OnLoad();
    EXPECT_EQ(TestPuzzle::calls, (std::vector<std::string>{"testPuzzle enter"}));
    TestPuzzle::calls.clear();
    _manager->OnFrame();
    EXPECT_EQ(TestPuzzle::calls, (std::vector<std::string>{"testPuzzle frame"}));
    TestPuzzle::calls.clear();
    SetLevel("study");
    // No load comes between the level change and this frame: the manager looks at the current
    // level on each frame and turns to row 7.
    _manager->OnFrame();
    EXPECT_EQ(TestPuzzle::calls, (std::vector<std::string>{"TestPuzzle frame"}));
}

// Two ways of delivery are told apart here. A click goes to the single active game of the current
// level, while Hint also reaches the running game of the study.
TEST_F(MiniGamesManagerTest, RoutedMessagesReachOnlyASingleActiveGame) {
    _unit->OnLoad();
    TestPuzzle::calls.clear();
    const auto send = [&](const Ptr<Messaging::Message>& message) { _manager->HandleMessage(message); };
    send(Ptr<Messaging::Message>(W2DInputFeature::Clicked::Create()));
    send(Ptr<Messaging::Message>(W2DGameFeature::Hint::Create()));
    EXPECT_EQ(TestPuzzle::calls, (std::vector<std::string>{"testPuzzle W2DInputFeature::Clicked",
                                                           "testPuzzle W2DGameFeature::Hint",
                                                           "TestPuzzle W2DGameFeature::Hint"}));
    // A second running game on the level: nobody gets the routed messages.
    _manager->StartMiniGame("cover");
    TestPuzzle::calls.clear();
    send(Ptr<Messaging::Message>(W2DInputFeature::Drop::Create()));
    send(Ptr<Messaging::Message>(W2DGameFeature::InfoClicked::Create()));
    EXPECT_TRUE(TestPuzzle::calls.empty());
    // With two active games on the level the manager doesn't report a block either, so drops and
    // item returns go on as usual.
    EXPECT_FALSE(_manager->IsHotSpotDropBlocked());
    EXPECT_FALSE(_manager->IsItemReturnBlocked());
}

// One call of StartMiniGame or FinishMiniGame gives two announcements, and the win sound follows
// each finish, hence two effects. A change that merges them must change these lists.
TEST_F(MiniGamesManagerTest, StartAndFinishAreAnnouncedTwiceAsTheGamesDo) {
    _unit->OnLoad();
    _manager->StartMiniGame("cover");
    EXPECT_TRUE(_manager->IsMiniGameRunning("cover"));
    EXPECT_EQ(_port->received, (std::vector<std::string>{"W2DGameFeature::MiniGameStarted",
                                                         "W2DGameFeature::MiniGameStarted"}));
    _port->received.clear();
    _manager->FinishMiniGame("cover");
    EXPECT_TRUE(_manager->IsMiniGameCompleted("cover"));
    EXPECT_EQ(_port->received, (std::vector<std::string>{"W2DGameFeature::MiniGameFinished",
                                                         "W2DGameFeature::MiniGameFinished"}));
    EXPECT_EQ(_sound->effects, (std::vector<std::string>{"minigame_win", "minigame_win"}));

    TestSupport::ReportRecorder reports;
    // An unknown name is reported in print and the call returns; it doesn't end the program.
    _manager->StartMiniGame("nobody");
    EXPECT_NE(reports.Printed().find("Can't find minigame.\n"), std::string::npos);
}

// A screen that notes, among the test games' calls, the start announcements
// it is handed.
class StartedScreen : public ViewContainer {
public:
    // Writes to the puzzles' list, not to one of its own, so that one comparison shows whether the
    // screen heard of the start before or after the game's own calls.
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(W2DGameFeature::MiniGameStarted::MessageId)) {
            const auto& started = *message.Cast<W2DGameFeature::MiniGameStarted>();
            TestPuzzle::calls.push_back("screen " + std::string(started.name.AsCharPtr()) + " " +
                                        std::to_string(started.type));
        }
    }
};

TEST_F(MiniGamesManagerTest, AStartIsAnnouncedToTheScreensOnceAfterTheGameHasStarted) {
    Ptr<InterfaceManager> interface = InterfaceManager::Create();
    interface->AddView(InterfaceManagerBase::PlayScreen, new StartedScreen());
    _unit->OnLoad();
    TestPuzzle::calls.clear();
    _manager->StartMiniGame("testPuzzle");
    // The screen hears it after the load and start, when the game has its items.
    EXPECT_EQ(TestPuzzle::calls, (std::vector<std::string>{"testPuzzle loaded", "testPuzzle start", "screen testPuzzle 3"}));
    EXPECT_EQ(_port->received.size(), 2u);  // the ports still hear it before and after

    TestPuzzle::calls.clear();
    TestSupport::ReportRecorder reports;
    _manager->StartMiniGame("nobody");
    // A failed start must not reach the screens, or they would open for a game that isn't there.
    EXPECT_TRUE(TestPuzzle::calls.empty());
}

// The study's won game is "scripted" from row 4. It is announced in OnFrame and not in the load,
// since the triggers that may wait for it can be loaded later.
TEST_F(MiniGamesManagerTest, ALevelsWonGamesAreToldToThePortsOnceTheTriggersAreLoaded) {
    SetLevel("study");
    _unit->OnLoad();
    _manager->OnFrame();  // no triggers manager: nothing told yet
    EXPECT_TRUE(_port->received.empty());
    Ptr<TriggersManager> triggers = TriggersManager::Create();
    _unit->AttachManager(triggers.Cast<Game::Manager>());
    // Called on the triggers manager alone, so the mini-games aren't loaded a second time.
    triggers->OnLoad();
    _manager->OnFrame();
    // The second frame must add nothing: the won game is told once per load, not once per frame.
    _manager->OnFrame();
    EXPECT_EQ(_port->received, (std::vector<std::string>{"W2DGameFeature::MiniGameFinished"}));
    EXPECT_TRUE(_sound->effects.empty());  // the ports only
}

// A save made on the study leaves the running hall game "testPuzzle" as "notstarted" in the table,
// but writes the finished "cover". Once the level is the hall again, the same game is written as
// "running". "plainPieces" has no game object and its row stays as it was.
TEST_F(MiniGamesManagerTest, SaveWritesRunningGamesOfTheLevelAndFinishedOnesKeepingOtherColumns) {
    _unit->OnLoad();
    _manager->StartMiniGame("testPuzzle");  // the first of the name, a hall game
    _manager->StartMiniGame("cover");
    At(1)->Finish();  // "cover": finished (and still active, as a hidden-object game), so written at any save
    SetLevel("study");
    _unit->OnSave();
    // Items is read along to show that a save updates the row's status without clearing the other
    // columns.
    const char* const query = "SELECT Name, GameStatus, Items FROM _Instance_MiniGame WHERE rowid <= 3 ORDER BY rowid";
    EXPECT_EQ(StoredRows("game.db4", query),
              (std::vector<std::string>{"testPuzzle|notstarted|kept", "plainPieces|running|kept",
                                        "cover|completed|kept"}));
    SetLevel("hall");
    _unit->OnSave();
    EXPECT_EQ(StoredRows("game.db4", query),
              (std::vector<std::string>{"testPuzzle|running|kept", "plainPieces|running|kept",
                                        "cover|completed|kept"}));
}

// All three puzzles, rows 1, 6 and 7, are left and then stopped, in table order and whatever their
// state or level.
TEST_F(MiniGamesManagerTest, ResetLeavesAndDropsTheGamesAndANewPlayerGetsTheirOwn) {
    _unit->OnLoad();
    TestPuzzle::calls.clear();
    _manager->OnReset();
    EXPECT_EQ(TestPuzzle::calls, (std::vector<std::string>{"testPuzzle leave", "testPuzzle stop", "testPuzzle leave",
                                                           "testPuzzle stop", "TestPuzzle leave", "TestPuzzle stop"}));
    EXPECT_EQ(_manager->GetMiniGames().Size(), 0);
    EXPECT_FALSE(_manager->AreGamesLoaded());

    // The reset marked the games as not loaded, so the next load reads the table of the newly
    // opened database.
    MakeDb("other.db4", {kCreateTable, Row(9, "theirs", "lock", "notstarted", "hall")});
    OpenGameDb("other.db4");
    _unit->OnLoad();
    EXPECT_EQ(Names(), (std::vector<std::string>{"theirs:Lock:11:0"}));
}

// Notes the messages handed on by the manager, in their order.
class HeardClicks : public Conditions::Condition {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        heard.push_back(message->GetClassName().AsCharPtr());
    }
    std::vector<std::string> heard;
};

TEST_F(MiniGamesManagerTest, ClickConditionsHearSkipHintPlayAndTaskButNotInfo) {
    _unit->OnLoad();
    _manager->StartMiniGame("cover");  // two games on the hall: the conditions still hear
    Ptr<HeardClicks> condition(new HeardClicks());
    _manager->AddClickCondition(condition.Cast<Conditions::Condition>());
    // Another object of the same class: conditions are matched by identity, so the listed one
    // stays.
    _manager->RemoveClickCondition(Ptr<Conditions::Condition>(new HeardClicks()));  // not listed: no change
    using namespace W2DGameFeature;
    // Five clicks are sent and four heard; InfoClicked is the one not passed on.
    for (const Ptr<Messaging::Message>& click :
         {Ptr<Messaging::Message>(SkipClicked::Create()), Ptr<Messaging::Message>(HintClicked::Create()),
          Ptr<Messaging::Message>(InfoClicked::Create()), Ptr<Messaging::Message>(PlayClicked::Create()),
          Ptr<Messaging::Message>(TaskClicked::Create())}) {
        _manager->HandleMessage(click);
    }
    EXPECT_EQ(condition->heard, (std::vector<std::string>{"W2DGameFeature::SkipClicked", "W2DGameFeature::HintClicked",
                                                          "W2DGameFeature::PlayClicked", "W2DGameFeature::TaskClicked"}));
    _manager->RemoveClickCondition(condition.Cast<Conditions::Condition>());
    EXPECT_EQ(_manager->GetClickConditions().Size(), 0);
}

// EXPECT_EXIT runs its statement in a child process, so the fatal exit with code 3 doesn't end the
// test run; the text is matched against what the child wrote to stderr.
TEST(MiniGameTypes, NamesAreReadInAnyCaseAndUnknownOnesAreFatal) {
    EXPECT_EQ(MiniGame::TypeFromString("HiddenByName"), MiniGame::HiddenByName);
    EXPECT_EQ(MiniGame::TypeFromString("mahjong"), MiniGame::Mahjong);
    EXPECT_EQ(MiniGame::StateFromString("running"), MiniGame::Running);
    // Unlike types, states are matched with their case, and an unknown one falls back to
    // NotStarted without an error.
    EXPECT_EQ(MiniGame::StateFromString("Completed"), MiniGame::NotStarted);
    EXPECT_EQ(MiniGame::StateToString(MiniGame::Completed), "completed");
    EXPECT_EXIT(MiniGame::TypeFromString("jigsaw"), ::testing::ExitedWithCode(3), "Unknown minigame type: jigsaw");
    // Only the whole name matches, never a prefix of it or a longer word.
    EXPECT_EQ(MiniGame::TypeFromString("LOCK"), MiniGame::Lock);
    EXPECT_EXIT(MiniGame::TypeFromString("loc"), ::testing::ExitedWithCode(3), "Unknown minigame type: loc");
    EXPECT_EXIT(MiniGame::TypeFromString("Locks"), ::testing::ExitedWithCode(3), "Unknown minigame type: Locks");
}

} // namespace
