/*
 * Creates script conditions from statement texts such as "KeyPressed key=Space" and compares
 * Evaluate with game state the test has just changed. No condition is handed a manager, so the
 * fixture or the test has to create the managers it needs first and hold them. Some conditions
 * read the state when evaluated and work without Activate. Others hear messages: they must be
 * active before the event, and Deactivate takes them off the sender's list again.
 */
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "managers/CounterManager.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManager.h"
#include "managers/LevelsManager.h"
#include "managers/TextsManager.h"
#include "script/GameTask.h"
#include "minigames/MiniGamesManager.h"
#include "game/GameDbFixture.h"
#include "script/ConditionWorld.h"
#include "script/Counter.h"
#include "support/NumberedGuids.h"
#include "support/ReportRecorder.h"
#include "views/InterfaceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using ScriptWorld::ConditionWorld;
namespace GF = W2DGameFeature;

// Counter 1 "pages" at 2 of 3 in a game database, with conditions on it.
class CounterConditionsTest : public GameTest::GameDbFixture {
protected:
    // The order matters: the table is made and opened, the manager is attached to the active unit,
    // and OnLoad comes last. _counters can be used in this body because member initializers run
    // before it.
    CounterConditionsTest() {
        MakeDb("game.db4",
               {"CREATE TABLE _Instance_Counters (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Value INTEGER, "
                "Maximum INTEGER)",
                "INSERT INTO _Instance_Counters VALUES (" + TestSupport::NumberedGuidSql(1) + ", 'pages', 2, 3)"});
        OpenGameDb("game.db4");
        _unit->OnActivate();
        _unit->AttachManager(_counters.Cast<Game::Manager>());
        _unit->OnLoad();
    }
    // For Counted and Equal, being active means being attached to the counter, so the caller has
    // to call Deactivate when done with the condition.
    static Ptr<Conditions::Condition> Active(const std::string& statement) {
        Ptr<Conditions::Condition> condition = Conditions::CreateCondition(statement.c_str());
        condition->Activate();
        return condition;
    }
    const std::string _pages = TestSupport::NumberedGuidText(1);
    Ptr<CounterManager> _counters = CounterManager::Create();
};

// What a counter reports to a listener, in order.
class CounterListener : public Conditions::Condition {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(GF::Counted::MessageId)) {
            heard.push_back("Counted");
        } else if (message->CheckId(GF::Equal::MessageId)) {
            heard.push_back("Equal " + std::to_string(message.Cast<GF::Equal>()->value));
        }
    }
    std::vector<std::string> heard;
};

// With a maximum of 0 the value has nowhere to go: -5 is raised to 0, and a step up or down stays
// at 0. So each Equal among the six reports says 0, and Counted is heard too, because 0 is already
// the maximum.
TEST(CounterTest, ReportsInTheSpecifiedOrderAndClamps) {
    Ptr<Counter> counter = Counter::Create();
    Ptr<CounterListener> listener = new CounterListener;
    counter->AttachCondition(listener.Cast<Conditions::Condition>());
    // A counter read from no row: 0 of 0. Use SetValue within a maximum of 0.
    counter->SetValue(-5);
    counter->Increase();
    counter->Decrease();
    counter->OnFrame();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Equal 0", "Equal 0", "Counted", "Equal 0", "Counted",
                                                         "Equal 0"}));
    counter->DetachCondition(listener.Cast<Conditions::Condition>());
    listener->heard.clear();
    counter->OnFrame();
    EXPECT_TRUE(listener->heard.empty());
}

TEST(GameTaskTest, StateTextsRoundTrip) {
    for (int state = 1; state <= 3; state++) {
        EXPECT_EQ(Script::GameTask::StringToState(Script::GameTask::StateToString(state)), state);
    }
    // EXPECT_EXIT runs the call in a child process, so the exit with code 3 does not end the test
    // run, and matches the text against the child's stderr.
    EXPECT_EXIT(Script::GameTask::StateToString(4), ::testing::ExitedWithCode(3), "Not supported state!");
}

TEST_F(CounterConditionsTest, UnknownCounterWarnsAndConditionsAreFalse) {
    TestSupport::ReportRecorder reports;
    Util::Guid none;
    // A newly generated guid matches no row. With value=0 below, a missing counter must not pass
    // for one that stands at 0.
    none.Generate();
    const std::string text = none.AsString().AsCharPtr();
    for (const char* name : {"ConditionEqual", "Counted", "Equal"}) {
        SCOPED_TRACE(name);
        const Ptr<Conditions::Condition> condition = Active(std::string(name) + " counter=" + text + " value=0");
        EXPECT_FALSE(condition->Evaluate());
        condition->Deactivate();
    }
    EXPECT_NE(reports.Printed().find(text), std::string::npos);
}

TEST_F(CounterConditionsTest, CountedAndEqualHoldEveryFrameWhileTheCounterStays) {
    const Ptr<Conditions::Condition> counted = Active("Counted counter=" + _pages);
    const Ptr<Conditions::Condition> equal = Active("Equal counter=" + _pages + " value=3");
    const Ptr<Conditions::Condition> polled = Active("ConditionEqual counter=" + _pages + " value=3");
    const Ptr<Counter> counter = _counters->FindCounter(TestSupport::NumberedGuid(1));
    counter->OnFrame();
    EXPECT_FALSE(counted->Evaluate());
    EXPECT_FALSE(equal->Evaluate());
    EXPECT_FALSE(polled->Evaluate());
    _counters->IncreaseCounter(TestSupport::NumberedGuid(1));
    // The increase took the counter from 2 to 3, its maximum. Nothing raises it again, so the
    // second and third rounds hold only if the conditions stay true for a counter that merely
    // remains there.
    for (int frame = 0; frame < 3; frame++) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(counted->Evaluate());
        EXPECT_TRUE(equal->Evaluate());
        EXPECT_TRUE(polled->Evaluate());
        counter->OnFrame();
    }
    for (const Ptr<Conditions::Condition>& c : {counted, equal, polled}) {
        c->Deactivate();
    }
    EXPECT_EQ(counter->GetNumConditions(), 0);
}

// Regression: conditions attached in their set-up and never detached, so
// every level entry added listeners for good.
TEST_F(CounterConditionsTest, ReEnteringALevelLeavesNoListenersBehind) {
    const Ptr<Counter> counter = _counters->FindCounter(TestSupport::NumberedGuid(1));
    // Each round stands for one level entry. If a round left its two conditions attached, the
    // second would count 4 instead of 2, and after the last 200 would remain.
    for (int entry = 0; entry < 100; entry++) {
        const Ptr<Conditions::Condition> counted = Active("Counted counter=" + _pages);
        const Ptr<Conditions::Condition> equal = Active("Equal counter=" + _pages + " value=2");
        EXPECT_EQ(counter->GetNumConditions(), 2);
        counted->Deactivate();
        equal->Deactivate();
    }
    EXPECT_EQ(counter->GetNumConditions(), 0);
}

// Mode and language conditions read the global attributes and the texts
// manager.
class ModeConditionsTest : public GameTest::GameDbFixture {
protected:
    ModeConditionsTest() {
        // The order of the rows counts: 'de' is first and 'en' last, so that the locale checks can
        // tell which row is used.
        MakeDb("static.db4", {"CREATE TABLE _System_Variables (VariableValue TEXT)",
                              "INSERT INTO _System_Variables VALUES ('de')",
                              "INSERT INTO _System_Variables VALUES ('en')"});
        OpenStaticDb("static.db4");
        // Every install holds its texts; these conditions need none of them.
        std::filesystem::create_directories(Path("export"));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before OnActivate runs.
        std::ofstream(Path("export/texts.xml")) << "<?xml version=\"1.0\"?><Workbook></Workbook>";
        _texts->OnActivate();
    }
    ~ModeConditionsTest() override { _texts->OnDeactivate(); }
    // Makes a new condition for each call and does not activate it, so nothing carries over
    // between checks. This suits conditions that read state when evaluated, not those that wait
    // for a message.
    static bool Check(const char* statement) { return Conditions::CreateCondition(statement)->Evaluate(); }

    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<TextsManager> _texts = TextsManager::Create();
};

TEST_F(ModeConditionsTest, GameModeTutorialAndLocale) {
    struct Case {
        const char* mode;  // null: no GameMode
        bool easy;
        bool expert;
    };
    // Without a GameMode the game counts as expert, while an unknown mode makes both conditions
    // false. ExpertMode is therefore not simply the opposite of EasyMode.
    const Case cases[] = {{nullptr, false, true}, {"EasyMode", true, false}, {"HardMode", false, true},
                          {"Other", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode != nullptr ? c.mode : "none");
        // Drops the mode of the case before, so the null case does not depend on its place in the
        // table.
        _globals->attributes.Clear();
        if (c.mode != nullptr) {
            _globals->SetString(Attr::GameMode, c.mode);
        }
        EXPECT_EQ(Check("EasyMode"), c.easy);
        EXPECT_EQ(Check("ExpertMode"), c.expert);
    }
    EXPECT_FALSE(Check("UseTutorial"));
    _globals->attributes.SetAttr(Attr::Attribute(Attr::Tutorial, true));
    EXPECT_TRUE(Check("UseTutorial"));

    // The last row wins, compared with its first letter upper-cased.
    EXPECT_TRUE(Check("IsLocalisation"));
    // 'en' becomes 'En' before a case-sensitive comparison, so locale=en fails although the row
    // holds that very text. De fails because the first row is passed over.
    EXPECT_TRUE(Check("IsLocalisation locale=En"));
    EXPECT_FALSE(Check("IsLocalisation locale=en"));
    EXPECT_FALSE(Check("IsLocalisation locale=De"));
}

// Input conditions: keys from the input server's keyboard, the levels
// manager's one-shot flags, the play-screen buttons.
class InputConditionsTest : public ConditionWorld {
protected:
    InputConditionsTest() {
        _input->Open();
        _miniGames->OnActivate();
    }
    ~InputConditionsTest() override {
        _miniGames->OnDeactivate();
        _input->Close();
    }
    // Sends a press and a release with no BeginFrame between them, so both fall in one frame. The
    // event is reused: only its type changes, and the key code stays.
    void Release(const char* key) {
        Input::InputEvent event;
        event.SetType(Input::InputEvent::KeyDown);
        event.SetKeyCode(static_cast<uint32_t>(Input::Key::FromString(key)));
        _input->PutEvent(event);
        event.SetType(Input::InputEvent::KeyUp);
        _input->PutEvent(event);
    }
    static bool Check(const char* statement) { return Conditions::CreateCondition(statement)->Evaluate(); }

    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<MiniGamesManager> _miniGames = MiniGamesManager::Create();
};

TEST_F(InputConditionsTest, KeysCountInTheFrameTheyAreReleased) {
    EXPECT_FALSE(Check("KeyPressed key=AnyKey"));
    Release("Space");
    EXPECT_TRUE(Check("KeyPressed key=AnyKey"));
    EXPECT_TRUE(Check("KeyPressed key=Space"));
    EXPECT_FALSE(Check("KeyPressed key=Escape"));
    EXPECT_FALSE(Check("KeyPressed key=NoSuchKey"));
    EXPECT_FALSE(Check("KeyPressed"));
    _input->BeginFrame();
    EXPECT_FALSE(Check("KeyPressed key=AnyKey"));

    // "D" only in the developer cheat mode.
    Release("D");
    EXPECT_FALSE(Check("KeyPressed key=D"));
    // One release of D serves all three checks, as no BeginFrame comes between them. Only the
    // interface manager differs: none at first, then one outside cheat mode, then one in it.
    Ptr<InterfaceManager> interface = InterfaceManager::Create();
    EXPECT_FALSE(Check("KeyPressed key=D"));
    interface->SetCheatMode(true);
    EXPECT_TRUE(Check("KeyPressed key=D"));
}

// A trigger waiting on a key evaluates its condition every frame: the name is
// looked up once, and an unknown one is reported once, not every frame.
TEST_F(InputConditionsTest, AnUnknownKeyNameIsReportedOnceNotEveryFrame) {
    TestSupport::ReportRecorder reports;
    // Both conditions are kept over all five frames. Check would not do here, since it makes a new
    // condition, and so a new name lookup, on each call.
    const Ptr<Conditions::Condition> unknown = Conditions::CreateCondition("KeyPressed key=NoSuchKey");
    const Ptr<Conditions::Condition> space = Conditions::CreateCondition("KeyPressed key=Space");
    for (int frame = 0; frame < 5; ++frame) {
        // Has to come before Release, or it would clear the release that space waits for.
        _input->BeginFrame();
        Release("Space");
        EXPECT_FALSE(unknown->Evaluate());
        EXPECT_TRUE(space->Evaluate());
    }
    ASSERT_EQ(reports.GetReports().size(), 1u);
    EXPECT_EQ(reports.GetReports()[0].kind, Core::ReportKind::Warning);
    EXPECT_NE(reports.GetReports()[0].text.find("'NoSuchKey'"), std::string::npos);
}

TEST_F(InputConditionsTest, PlayScreenButtonsLatchWhileActive) {
    const Ptr<Conditions::Condition> skip = Conditions::CreateCondition("SkipClicked");
    const Ptr<Conditions::Condition> hint = Conditions::CreateCondition("HintClicked");
    const Ptr<Conditions::Condition> task = Conditions::CreateCondition("TaskClicked");
    for (const Ptr<Conditions::Condition>& c : {skip, hint, task}) {
        c->Activate();
    }
    _miniGames->HandleMessage(Ptr<Messaging::Message>(GF::SkipClicked::Create()));
    _miniGames->HandleMessage(Ptr<Messaging::Message>(GF::TaskClicked::Create()));
    EXPECT_TRUE(skip->Evaluate());
    EXPECT_FALSE(hint->Evaluate());
    EXPECT_TRUE(task->Evaluate());
    // Evaluating uses up the click: the second call has no new message behind it and is false.
    EXPECT_FALSE(skip->Evaluate());
    for (const Ptr<Conditions::Condition>& c : {skip, hint, task}) {
        c->Deactivate();
    }
    EXPECT_TRUE(_miniGames->GetClickConditions().IsEmpty());
    _miniGames->HandleMessage(Ptr<Messaging::Message>(GF::HintClicked::Create()));
    EXPECT_FALSE(hint->Evaluate());
}

TEST_F(InputConditionsTest, PlayerBehaviourFlagsAreOneShot) {
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    Ptr<LevelsManager> levels = LevelsManager::Create();
    bool missed = false;
    // The probes are static and this one refers to a local variable, so they are reset at the end
    // of the test. Otherwise a later call could read missed after it is gone.
    LevelsManager::GetProbes().lastPressMissed = [&missed] { return missed; };
    const Ptr<Conditions::Condition> idle = Conditions::CreateCondition("Idle");
    const Ptr<Conditions::Condition> empty = Conditions::CreateCondition("EmptyClick");
    const Ptr<Conditions::Condition> dontClick = Conditions::CreateCondition("DontClick");
    // Frames of 1 s; the mouse never moves after the first.
    auto frames = [&](int count) {
        for (int i = 0; i < count; i++) {
            // Time moves first, so that OnFrame already sees the new second.
            time->UpdateTime(1.0, static_cast<uint32_t>(i));
            levels->OnFrame();
        }
    };
    missed = true;
    frames(6);  // the first frame notes the mouse; five still seconds follow
    EXPECT_TRUE(idle->Evaluate());
    EXPECT_FALSE(idle->Evaluate());
    EXPECT_FALSE(empty->Evaluate());
    EXPECT_FALSE(dontClick->Evaluate());
    frames(2);  // the miss has lasted more than seven seconds
    EXPECT_TRUE(empty->Evaluate());
    EXPECT_FALSE(dontClick->Evaluate());
    frames(2);  // ten seconds without a release
    EXPECT_TRUE(dontClick->Evaluate());
    // The true answer at frame 10 restarts the ten seconds: frame 19 is nine seconds on, frame 20
    // is ten. The false answers at frames 6, 8 and 19 restart nothing, or frames 10 and 20 could
    // not be true.
    frames(9);
    EXPECT_FALSE(dontClick->Evaluate());  // counted from the evaluation
    frames(1);
    EXPECT_TRUE(dontClick->Evaluate());
    LevelsManager::GetProbes() = LevelsManager::Probes();
}

TEST_F(InputConditionsTest, InventoryAndHotSpotState) {
    Ptr<InventoryManager> inventory = InventoryManager::Create();
    const Ptr<Game::Entity> key = Make("Item");
    const Ptr<Game::Entity> spot = Make("HotSpot");
    const Ptr<Game::Entity> inactiveSpot = Make("HotSpot", true, false);
    const std::string holds = "ConditionItemInInventory itemguid=" + GuidOf(key);
    EXPECT_FALSE(Check(holds.c_str()));
    inventory->AddFoundItem(key);
    EXPECT_TRUE(Check(holds.c_str()));

    const std::string fed = "ConditionHotSpotFeeded entity=" + GuidOf(spot);
    EXPECT_FALSE(Check(fed.c_str()));
    spot->SetBool(Attr::HotSpotFeeded, true);
    EXPECT_TRUE(Check(fed.c_str()));
    inactiveSpot->SetBool(Attr::HotSpotFeeded, true);
    EXPECT_FALSE(Check(("ConditionHotSpotFeeded entity=" + GuidOf(inactiveSpot)).c_str()));
    EXPECT_FALSE(Check("ConditionHotSpotFeeded"));
}

// A picture that code shows or hides counts while it is seen, at every
// evaluation: an entity that is not active, or names none, never does.
TEST_F(InputConditionsTest, EntityVisibleFollowsTheEntity) {
    // Makes an Item whose row holds W2DVisible as false, and links both ways: the entity gets its
    // table and row, the category manager a bare pointer to the entity. The entity is then kept by
    // the entity manager or, for the inactive case, in _made.
    const auto make = [&](bool attach) {
        Util::Guid guid;
        guid.Generate();
        const CategoryManager::Entry entry = _categoryManager->CreateInstanceFromAttrs(
            "Item", {Attr::Attribute(Attr::Guid, guid), Attr::Attribute(Attr::W2DVisible, false)});
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory("Item");
        entity->SetValueTable(entry.valueTable);
        entity->SetRow(entry.row);
        _categoryManager->SetInstanceEntity(entry, entity.Get());
        if (attach) {
            _entityManager->AttachEntity(entity);
        } else {
            _made.push_back(entity);
        }
        return entity;
    };
    const Ptr<Game::Entity> picture = make(true);
    const Ptr<Game::Entity> inactive = make(false);
    const std::string seen = "ConditionEntityVisible entity=" + GuidOf(picture);
    EXPECT_FALSE(Check(seen.c_str()));
    EXPECT_FALSE(Check(("ConditionEntityVisible entity=" + GuidOf(Make("Item"))).c_str()));
    picture->SetBool(Attr::W2DVisible, true);
    // One condition is kept through the changes: two true answers in a row show that evaluating
    // uses nothing up, and hiding the picture shows that no old answer is kept.
    const Ptr<Conditions::Condition> kept = Active(seen);
    EXPECT_TRUE(kept->Evaluate());
    EXPECT_TRUE(kept->Evaluate());
    picture->SetBool(Attr::W2DVisible, false);
    EXPECT_FALSE(kept->Evaluate());
    kept->Deactivate();
    // Visible but not active, so the flag alone is not enough.
    inactive->SetBool(Attr::W2DVisible, true);
    EXPECT_FALSE(Check(("ConditionEntityVisible entity=" + GuidOf(inactive)).c_str()));
    EXPECT_FALSE(Check("ConditionEntityVisible"));
}

} // namespace
