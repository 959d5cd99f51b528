/*
 * Checks script actions from the outside: a text statement is turned into an action, the action is
 * updated or cut short, and the test looks at what reached the managers. The first fixture uses
 * recorders that store messages, plus real cursor, input and UI managers whose state can be read
 * back. The second opens a small game database, so counters, tasks and level textures come from
 * rows the tests know. Two tests need no fixture: one for the table of registered action classes,
 * one for the conversion of a float to a counter value. Managers must exist before a statement
 * runs, because the statements name none.
 */
#include "game/BaseGameFeatureUnit.h"
#include "game/GameDbFixture.h"
#include "gameplay/W2DInputManager.h"
#include "managers/CounterManager.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "managers/LevelsManager.h"
#include "managers/SoundManager.h"
#include "managers/TasksManager.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/Action.h"
#include "script/Counter.h"
#include "script/GameTask.h"
#include "script/SetCounterValue.h"
#include "support/ClassRegistration.h"
#include "support/NumberedGuids.h"
#include "support/ReportRecorder.h"
#include "ui/UIGraphicsRecorder.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "views/InterfaceManagerBase.h"
#include "views/MessageManagerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

namespace GF = W2DGameFeature;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidSql;
using TestSupport::NumberedGuidText;

// A manager that keeps every message handed to it instead of acting on it.
template <class MANAGER>
class Recorder : public MANAGER {
public:
    // The override does not call the manager's own handler, so a recorded message has no effect on
    // the manager. Keeping the pointer lets a test read the message after the action that sent it
    // is gone.
    void HandleMessage(const Ptr<Messaging::Message>& message) override { received.push_back(message); }
    // Class names in order of arrival. Comparing the whole list checks the number and order of
    // messages as well as their kind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Ptr<Messaging::Message>& message : received) {
            names.push_back(message->GetClassName().AsCharPtr());
        }
        return names;
    }
    // Gives the newest message as the type the test expects. A message must have arrived first:
    // the expectations record a failure but do not leave the function. The reference points into a
    // message held by the list, so use it before clearing the list.
    template <class MESSAGE>
    MESSAGE& Last() {
        EXPECT_FALSE(received.empty());
        EXPECT_TRUE(received.back()->CheckId(MESSAGE::MessageId)) << received.back()->GetClassName().AsCharPtr();
        return *received.back().template Cast<MESSAGE>();
    }
    // Oldest first. Tests clear it between statements when they want to compare the full list.
    std::vector<Ptr<Messaging::Message>> received;
};

// Makes the action without running it, which lets a test call Finish() on an action that was never
// updated.
Ptr<Actions::Action> ManagerAction(const std::string& statement) {
    return Actions::CreateAction(statement.c_str());
}

// Runs the statement once; every action here is done in the frame it runs.
void RunAction(const std::string& statement) {
    // The assertion leaves this helper when the statement gives no action, so Update() is not
    // called on an invalid pointer. It does not end the calling test, which goes on with its next
    // line.
    const Ptr<Actions::Action> action = ManagerAction(statement);
    ASSERT_TRUE(action.IsValid()) << statement;
    // False from Update() means the action is done and needs no further frame.
    EXPECT_FALSE(action->Update()) << statement;
}

// The managers the actions talk to, as recorders where the message is what
// counts and as the real ones where their state shows the effect.
class ManagerActionsTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so the recorders start empty. Nothing here
    // connects them to the actions: constructing them is enough for messages to arrive.
    Ptr<Recorder<SoundManager>> _sound = new Recorder<SoundManager>();
    Ptr<Recorder<InterfaceManagerBase>> _interface = new Recorder<InterfaceManagerBase>();
    Ptr<Recorder<MiniGamesManagerBase>> _miniGames = new Recorder<MiniGamesManagerBase>();
    Ptr<Recorder<InventoryManagerBase>> _inventory = new Recorder<InventoryManagerBase>();
    Ptr<Recorder<MessageManagerBase>> _messages = new Recorder<MessageManagerBase>();
    Ptr<CursorManager> _cursor = CursorManager::Create();
    Ptr<W2DInputManager> _input = W2DInputManager::Create();
    Ptr<UIManager> _ui = UIManager::Create();
};

TEST_F(ManagerActionsTest, SoundActionsSendTheirMessageWithDefaults) {
    struct Case {
        const char* statement;
        const char* message;
        // May be null for messages without fields to look at; the loop tests it before the call.
        std::function<void(const Ptr<Messaging::Message>&)> check;
    };
    const Case cases[] = {
        {"StartMusic sound theme", "W2DGameFeature::StartMusic",
         [](auto& m) { EXPECT_EQ(m.template Cast<GF::StartMusic>()->sound, "theme"); }},
        {"StartEffect sound door_open", "W2DGameFeature::StartEffect",
         [](auto& m) {
             EXPECT_EQ(m.template Cast<GF::StartEffect>()->sound, "door_open");
             // The statement gives no value for the flag, so this is its default.
             EXPECT_FALSE(m.template Cast<GF::StartEffect>()->flag);
         }},
        {"StartAmbient Sound rain", "W2DGameFeature::StartAmbient",  // keys are case-sensitive
         [](auto& m) { EXPECT_EQ(m.template Cast<GF::StartAmbient>()->sound, ""); }},
        {"StopMusic", "W2DGameFeature::StopMusic", nullptr},
        {"StopAmbient", "W2DGameFeature::StopAmbient", nullptr},
        {"StopEffect", "W2DGameFeature::StopEffect", nullptr},
        {"FadeMusic", "W2DGameFeature::FadeMusic",
         [](auto& m) {
             // With no arguments the fade goes down, to 0 percent.
             EXPECT_FALSE(m.template Cast<GF::FadeMusic>()->louder);
             EXPECT_EQ(m.template Cast<GF::FadeMusic>()->percent, 0);
         }},
        {"FadeAmbient louder YES percent 40", "W2DGameFeature::FadeAmbient",
         [](auto& m) {
             // The word YES is accepted in capitals, although the keys themselves must match in
             // case.
             EXPECT_TRUE(m.template Cast<GF::FadeAmbient>()->louder);
             EXPECT_EQ(m.template Cast<GF::FadeAmbient>()->percent, 40);
         }},
        {"PauseSound", "W2DGameFeature::PauseSound",
         [](auto& m) {
             // The script key for this field is "continue". Without arguments the message asks for
             // a pause of the type "effect".
             EXPECT_FALSE(m.template Cast<GF::PauseSound>()->resume);
             EXPECT_EQ(m.template Cast<GF::PauseSound>()->type, "effect");
         }},
        {"PauseSound continue true type music", "W2DGameFeature::PauseSound",
         [](auto& m) {
             EXPECT_TRUE(m.template Cast<GF::PauseSound>()->resume);
             EXPECT_EQ(m.template Cast<GF::PauseSound>()->type, "music");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // Without this the list would still hold messages of earlier rows, and the comparison with
        // a single name would fail.
        _sound->received.clear();
        RunAction(c.statement);
        // A fatal assertion, because the check below reads the last message and casts it to the
        // type of this row.
        ASSERT_EQ(_sound->Names(), std::vector<std::string>{c.message});
        if (c.check) {
            c.check(_sound->received.back());
        }
    }
}

TEST_F(ManagerActionsTest, ASequenceOfStopAndStartSendsBothInOrder) {
    // The semicolon separates the statements. Each action is done after one update, so a single
    // pass over the list runs the whole sequence.
    for (const Ptr<Actions::Action>& action : Actions::CreateActionList("StopMusic; StartMusic sound theme")) {
        EXPECT_FALSE(action->Update());
    }
    EXPECT_EQ(_sound->Names(), (std::vector<std::string>{"W2DGameFeature::StopMusic", "W2DGameFeature::StartMusic"}));
}

TEST_F(ManagerActionsTest, InterfaceActionsSendTheirFlags) {
    RunAction("SetTask");
    // A bare SetTask shows and enables the task but does not open it. The next statement turns two
    // of these flags round, which proves that the arguments are read.
    EXPECT_TRUE(_interface->Last<GF::SetTask>().visible);
    EXPECT_TRUE(_interface->Last<GF::SetTask>().enabled);
    EXPECT_FALSE(_interface->Last<GF::SetTask>().opened);
    RunAction("SetTask visible no opened yes");
    EXPECT_FALSE(_interface->Last<GF::SetTask>().visible);
    EXPECT_TRUE(_interface->Last<GF::SetTask>().opened);

    RunAction("SetSkip");
    // The defaults of SetSkip run the other way from SetTask: hidden and disabled, with a reset
    // and a time of 60.
    EXPECT_FALSE(_interface->Last<GF::SetSkip>().visible);
    EXPECT_FALSE(_interface->Last<GF::SetSkip>().enabled);
    EXPECT_TRUE(_interface->Last<GF::SetSkip>().reset);
    EXPECT_EQ(_interface->Last<GF::SetSkip>().time, 60.0f);

    RunAction("SetHint");
    EXPECT_TRUE(_interface->Last<GF::SetHint>().visible);
    EXPECT_TRUE(_interface->Last<GF::SetHint>().enabled);
    RunAction("SetEscape");
    EXPECT_FALSE(_interface->Last<GF::SetEscape>().enabled);
    RunAction("SetMenu");
    RunAction("ShowSurveyWindow");
    // The action and its message have different names here, so the class name is compared as text.
    EXPECT_EQ(_interface->received.back()->GetClassName(), "W2DGameFeature::SetSurveyWindow");

    // Drops the messages of the earlier statements, so the list shows exactly what SetInterface
    // sends.
    _interface->received.clear();
    RunAction("SetInterface");
    EXPECT_EQ(_interface->Names(), std::vector<std::string>{"W2DGameFeature::SetInterface"});
    EXPECT_TRUE(_interface->Last<GF::SetInterface>().visible);
    EXPECT_EQ(_interface->Last<GF::SetInterface>().interface, "");
    _interface->received.clear();
    // With the inventory arguments the one statement sends two messages, first for the interface
    // and then for the inventory. The bare form above sends just the first. "NotSet" is passed on
    // as plain text.
    RunAction("SetInterface visible off inventory NotSet inventoryenabled no ignoreinput on");
    ASSERT_EQ(_interface->Names(),
              (std::vector<std::string>{"W2DGameFeature::SetInterface", "W2DGameFeature::SetInventory"}));
    // The interface message is read by index because the inventory message came after it, and
    // Last() would look at that one.
    EXPECT_FALSE(_interface->received[0].Cast<GF::SetInterface>()->visible);
    EXPECT_TRUE(_interface->received[0].Cast<GF::SetInterface>()->ignoreInput);
    EXPECT_EQ(_interface->Last<GF::SetInventory>().inventory, "NotSet");
    EXPECT_FALSE(_interface->Last<GF::SetInventory>().enabled);

    RunAction("CloseTutorMessage");
    EXPECT_EQ(_messages->Names(), std::vector<std::string>{"W2DGameFeature::CloseTutor"});
}

TEST_F(ManagerActionsTest, SetCursorTellsTheCursorManagerAndSwitchesTheSceneInput) {
    RunAction("SetCursor enabled false offsety 7");
    // No type was given, so the base cursor name is empty. The missing offsetx gives 0, and the
    // cursor stays visible although the input is blocked.
    EXPECT_EQ(_cursor->GetBaseCursorName(), "");
    EXPECT_EQ(_cursor->GetOffsetX(), 0);
    EXPECT_EQ(_cursor->GetOffsetY(), 7);
    EXPECT_TRUE(_cursor->IsCursorVisible());
    EXPECT_TRUE(_input->IsInputBlocked());
    RunAction("SetCursor type use offsetx 3 visible no");
    EXPECT_EQ(_cursor->GetBaseCursorName(), "use");
    EXPECT_EQ(_cursor->GetOffsetX(), 3);
    EXPECT_FALSE(_cursor->IsCursorVisible());
    // The second statement does not mention "enabled", yet the input is open again. A left-out
    // argument therefore takes its default and does not keep the value set by the statement
    // before.
    EXPECT_FALSE(_input->IsInputBlocked());
}

TEST_F(ManagerActionsTest, InputMuteIsGlobalOrForTheMiniGames) {
    RunAction("InputMute");
    ASSERT_EQ(_miniGames->Names(), std::vector<std::string>{"W2DGameFeature::InputMute"});
    // Without "state" the message unmutes, and without "global" it goes to the mini games.
    EXPECT_FALSE(_miniGames->Last<GF::InputMute>().mute);
    RunAction("InputMute state on");
    EXPECT_TRUE(_miniGames->Last<GF::InputMute>().mute);
    // Muting the mini games leaves both the scene input and the UI input alone.
    EXPECT_FALSE(_input->IsInputBlocked());
    EXPECT_TRUE(_ui->IsInputEnabled());

    RunAction("InputMute global true state true");
    // Still the two messages from above: the global form does not go to the mini games but
    // switches the scene input and the UI input together.
    EXPECT_EQ(_miniGames->received.size(), 2u);
    EXPECT_TRUE(_input->IsInputBlocked());
    EXPECT_FALSE(_ui->IsInputEnabled());
    RunAction("InputMute global true state false");
    EXPECT_FALSE(_input->IsInputBlocked());
    EXPECT_TRUE(_ui->IsInputEnabled());
}

TEST_F(ManagerActionsTest, MiniGameActionsNameTheGameAndStartAlsoWhenFinished) {
    // Must exist before the first action runs, since the test counts the reports made while it is
    // alive.
    TestSupport::ReportRecorder reports;
    RunAction("StartMiniGame GameName lock");  // wrong key: the manager is asked for ""
    const Ptr<Actions::Action> start = ManagerAction("StartMiniGame gamename lock");
    // The action was never updated, so the report it causes comes from Finish() alone.
    start->Finish();
    ManagerAction("FinishMiniGame gamename lock")->Finish();  // no effect when cut short
    RunAction("FinishMiniGame gamename lock");
    int missing = 0;
    for (const auto& report : reports.GetReports()) {
        // Filters by the exact text, so other reports do not disturb the count.
        missing += report.text == "Can't find minigame.\n" ? 1 : 0;
    }
    // One report each from the start with the wrong key, the start that was cut short and the
    // finish that ran. The finish that was cut short adds none: 1 + 1 + 0 + 1 = 3.
    EXPECT_EQ(missing, 3);
}

TEST_F(ManagerActionsTest, ItemActionsTalkToTheInventory) {
    const std::string item = NumberedGuidText(5);
    RunAction("GiveItem entity " + item + " settomouse yes");
    EXPECT_EQ(_inventory->Last<GF::GiveItem>().guid, NumberedGuid(5));
    EXPECT_TRUE(_inventory->Last<GF::GiveItem>().setToMouse);
    // Cut short, it gives the item all the same.
    ManagerAction("GiveItem entity " + item)->Finish();
    // This is the second message, whose statement had no "settomouse"; the default is false. The
    // count below confirms that cutting the action short sent a message of its own.
    EXPECT_FALSE(_inventory->Last<GF::GiveItem>().setToMouse);
    EXPECT_EQ(_inventory->received.size(), 2u);
    RunAction("ReturnItem entity " + item);
    EXPECT_EQ(_inventory->Last<GF::ReturnItem>().guid, NumberedGuid(5));
    RunAction("ReturnItem guid " + item);  // the wrong key leaves the nil Guid
    // The message is sent even so, and whoever handles it must expect an invalid Guid.
    EXPECT_FALSE(_inventory->Last<GF::ReturnItem>().guid.IsValid());
}

TEST_F(ManagerActionsTest, ABadBoolWordIsFatalWhenTheActionIsMade) {
    // The statement runs in a child process, so the fatal exit does not end the test program.
    // Creating the action is enough to trigger it, with no update. The word "1" is refused, while
    // words such as yes, no, on, off, true and false are used elsewhere in these tests.
    EXPECT_EXIT(ManagerAction("SetTask visible 1"), ::testing::ExitedWithCode(3), "Invalid string value for bool!");
}

TEST(ScriptActionsTest, EveryActionIsRegisteredUnderItsCodeAndParent) {
    // Each row holds the class name, its four-character code and the name of the parent class. A
    // new action needs a row with a code no other row uses.
    const TestSupport::RegisteredClass actions[] = {
        {"Actions::StartMusic", "STMU", "Actions::Action"},
        {"Actions::StartEffect", "STEF", "Actions::Action"},
        {"Actions::StartAmbient", "STAM", "Actions::Action"},
        {"Actions::StopMusic", "SPMC", "Actions::Action"},
        {"Actions::StopAmbient", "SAMC", "Actions::Action"},
        {"Actions::StopEffect", "SPEC", "Actions::Action"},
        {"Actions::FadeAmbient", "FDAM", "Actions::Action"},
        {"Actions::FadeMusic", "FDMU", "Actions::Action"},
        {"Actions::PauseSound", "PASN", "Actions::Action"},
        {"Actions::StartMiniGame", "ASMI", "Actions::ActionEntFromArg"},
        {"Actions::FinishMiniGame", "AFMI", "Actions::ActionEntFromArg"},
        {"Actions::IncreaseCounter", "INCO", "Actions::Action"},
        {"Actions::DecreaseCounter", "DECO", "Actions::Action"},
        {"Actions::SetCounterValue", "SCVA", "Actions::Action"},
        {"Actions::AddTask", "TADD", "Actions::Action"},
        {"Actions::CompleteTask", "CTAS", "Actions::Action"},
        {"Actions::StartCharacterVideo", "STCV", "Actions::Action"},
        {"Actions::PauseVideo", "APAV", "Actions::ActionEntFromArg"},
        {"Actions::SetCursor", "SCUR", "Actions::Action"},
        {"Actions::SetInterface", "SEIN", "Actions::Action"},
        {"Actions::CloseTutorMessage", "CLTM", "Actions::Action"},
        {"Actions::SetHint", "SEH1", "Actions::Action"},
        {"Actions::SetMenu", "SETM", "Actions::Action"},
        {"Actions::SetEscape", "ASES", "Actions::Action"},
        {"Actions::ShowSurveyWindow", "ASSW", "Actions::Action"},
        {"Actions::SwitchScreen", "ASSN", "Actions::ActionEntFromArg"},
        {"Actions::PreLoadScreen", "APLS", "Actions::ActionEntFromArg"},
        {"Actions::UnLoadScreen", "AULS", "Actions::ActionEntFromArg"},
        {"Actions::ForseTrigger", "ASFT", "Actions::ActionEntFromArg"},
        {"Actions::StopTrigger", "ASV2", "Actions::ActionEntFromArg"},
        {"Actions::SetMovableState", "ASMS", "Actions::Action"},
        {"Actions::DeleteEntity", "ADEN", "Actions::ActionEntFromArg"},
        {"Actions::SetRenderPriority", "ASRP", "Actions::ActionEntFromArg"},
        {"Actions::CloseWindow", "CLWI", "Actions::Action"},
        {"Actions::SetSkip", "SETS", "Actions::Action"},
        {"Actions::SetTask", "SET1", "Actions::Action"},
        {"Actions::InputMute", "MUTE", "Actions::Action"},
        {"Actions::Wait", "AWAT", "Actions::Action"},
        {"Actions::GiveItem", "AGVI", "Actions::Action"},
        {"Actions::ClickItem", "CLIC", "Actions::ActionEntFromArg"},
        {"Actions::ReturnItem", "RETU", "Actions::Action"},
        {"Actions::ShowMessage", "ASMG", "Actions::ActionEntFromArg"},
        {"Actions::ReleaseItemFromInventory", "ARIF", "Actions::ActionEntFromArg"},
        {"Actions::MoveToAnchor", "AMTA", "Actions::Action"},
        {"Actions::SetParalaxMoveState", "SPMS", "Actions::Action"},
        {"Actions::SetPosition", "ASET", "Actions::ActionEntFromArg"},
        {"Actions::Rotate", "AROT", "Actions::ActionEntFromArg"},
        {"Actions::Blend", "ABLD", "Actions::ActionEntFromArg"},
        {"Actions::Move", "AMOV", "Actions::ActionEntFromArg"},
        {"Actions::StopAnimation", "STAA", "Actions::ActionEntFromArg"},
        {"Actions::MoveUV", "MOUV", "Actions::ActionEntFromArg"},
        {"Actions::MedbAnimation", "MEAN", "Actions::ActionEntFromArg"},
        {"Actions::ShowEffect", "ASHE", "Actions::ActionEntFromArg"},
    };
    // A set drops repeated codes, which is how the last check finds them.
    std::set<std::string> codes;
    for (const TestSupport::RegisteredClass& action : actions) {
        TestSupport::ExpectRegistered(action);
        codes.insert(action.fourCC);
    }
    // If two rows shared a code, the set would be one smaller than the table.
    EXPECT_EQ(codes.size(), std::size(actions));
}

TEST(SetCounterValueTest, TheValueIsTruncatedAndClampedToTheIntegerRange) {
    struct Case {
        float value;
        int32_t expected;
    };
    // Truncation goes towards zero, so -1.9 gives -1 and not -2. An int32_t ends at 2147483647, so
    // 3.0e9 and infinity both give the maximum. These cases need handling before the cast, because
    // C++ leaves the conversion of NaN or an out-of-range float to an integer undefined.
    const Case cases[] = {
        {2.9f, 2},
        {-1.9f, -1},
        {0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3.0e9f, std::numeric_limits<int32_t>::max()},
        {-3.0e9f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Actions::SetCounterValue::ToCounterValue(c.value), c.expected);
    }
}

// Counter 1 ("pages", 2 of 9), tasks 11 (not started) and 12 (running), and
// the texture lists of "study" in a game database, with their managers.
class ProgressActionsTest : public GameTest::GameDbFixture {
protected:
    // The order matters: the database is made and opened first, and the managers are attached
    // before OnLoad(), so they are part of the unit when it loads. They already exist at this
    // point, because member initialisers run before the constructor body.
    ProgressActionsTest() {
        // Textures is one string with names separated by semicolons. The row for "cellar" mixes
        // one plain file name with three that hold a slash or a colon, for the test of skipped
        // names.
        MakeDb("game.db4",
               {"CREATE TABLE _Instance_Counters (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Value INTEGER, "
                "Maximum INTEGER)",
                "INSERT INTO _Instance_Counters VALUES (" + NumberedGuidSql(1) + ", 'pages', 2, 9)",
                "CREATE TABLE _Instance_Task (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Text TEXT, "
                "EasyText TEXT, Children TEXT, State TEXT)",
                "INSERT INTO _Instance_Task VALUES (" + NumberedGuidSql(11) + ", 'find', '', '', '', 'notstarted')",
                "INSERT INTO _Instance_Task VALUES (" + NumberedGuidSql(12) + ", 'open', '', '', '', 'running')",
                "CREATE TABLE _Instance_Levels (Id TEXT, Name TEXT, EnterCount INTEGER, Textures TEXT)",
                "INSERT INTO _Instance_Levels VALUES ('study', 'study', 0, 'desk.png;lamp_picto.png;wall.png')",
                "INSERT INTO _Instance_Levels VALUES ('cellar', 'cellar', 0, 'ok.png;../../secret;a/b.png;c:d')"});
        OpenGameDb("game.db4");
        _unit->OnActivate();
        _unit->AttachManager(_counters.Cast<Game::Manager>());
        _unit->AttachManager(_tasks.Cast<Game::Manager>());
        _unit->AttachManager(_levels.Cast<Game::Manager>());
        _unit->OnLoad();
    }
    // The result of the search is used without a check, so the counter must be in the database.
    int32_t Pages() const { return _counters->FindCounter(NumberedGuid(1))->GetValue(); }
    // Works for the task numbers inserted above, 11 and 12; the pointer found is not checked.
    int32_t TaskState(int n) const { return _tasks->FindTask(NumberedGuid(n))->GetState(); }
    // Collects texture names from the recorded UI messages: "suit" picks the loads and "unui" the
    // unloads, and another code gives an empty list. It reads everything since the last Clear(),
    // so results add up over several statements.
    std::vector<std::string> Textures(const char* code) const {
        std::vector<std::string> names;
        for (const Ptr<Messaging::Message>& message : _graphics.messages) {
            if (std::string(code) == "suit" && message->CheckId(CoreUI::LoadUITexture::MessageId)) {
                names.push_back(message.Cast<CoreUI::LoadUITexture>()->GetName().AsCharPtr());
            } else if (std::string(code) == "unui" && message->CheckId(CoreUI::UnLoadUITexture::MessageId)) {
                names.push_back(message.Cast<CoreUI::UnLoadUITexture>()->GetName().AsCharPtr());
            }
        }
        return names;
    }

    Ptr<CounterManager> _counters = CounterManager::Create();
    Ptr<TasksManager> _tasks = TasksManager::Create();
    Ptr<LevelsManager> _levels = LevelsManager::Create();
    // Declared before the renderer, so it is built first and destroyed after it.
    UITest::GraphicsRecorder _graphics;
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
};

TEST_F(ProgressActionsTest, CounterActionsChangeTheCounter) {
    // The leading space lets the text be appended directly to an action name or its arguments.
    const std::string pages = " counter " + NumberedGuidText(1);
    struct Case {
        std::string statement;
        int32_t expected;
    };
    // The rows share one counter and build on each other, so their order counts: from 2 in the
    // database to 3, 2, 7, 0, 4 and 0. The row with 4 makes the counter non-zero again, so the 0
    // from "nan" is seen to be written.
    const Case cases[] = {
        {"IncreaseCounter" + pages, 3},
        {"DecreaseCounter" + pages, 2},
        {"SetCounterValue value 7.9" + pages, 7},
        {"SetCounterValue" + pages, 0},  // no value: 0
        {"SetCounterValue value 4" + pages, 4},
        {"SetCounterValue value nan" + pages, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        RunAction(c.statement);
        EXPECT_EQ(Pages(), c.expected);
    }
    // Cut short, the counter actions change nothing.
    ManagerAction("IncreaseCounter" + pages)->Finish();
    // The last row left 0; an increase that took effect would show 1.
    EXPECT_EQ(Pages(), 0);
}

TEST_F(ProgressActionsTest, TaskActionsAddAndCompleteAlsoWhenFinished) {
    RunAction("AddTask task " + NumberedGuidText(11));
    // Task 11 was "notstarted" in the database, so adding it is what makes it run.
    EXPECT_EQ(TaskState(11), Script::GameTask::Running);
    // Cutting this action short still completes the task, unlike the counter actions, which then
    // change nothing.
    ManagerAction("CompleteTask task " + NumberedGuidText(11))->Finish();
    EXPECT_EQ(TaskState(11), Script::GameTask::Completed);
    RunAction("CompleteTask task " + NumberedGuidText(12));
    EXPECT_EQ(TaskState(12), Script::GameTask::Completed);
}

TEST_F(ProgressActionsTest, ScreenActionsLoadAndUnloadTheLevelTexturesButItsPictograms) {
    RunAction("PreLoadScreen target study entity " + NumberedGuidText(3));  // the entity is accepted and ignored
    // The names get the prefix "levels/", the level name and a slash, and keep the order of the
    // database row.
    EXPECT_EQ(Textures("suit"), (std::vector<std::string>{"levels/study/desk.png", "levels/study/lamp_picto.png",
                                                          "levels/study/wall.png"}));
    RunAction("UnLoadScreen target study");
    // The pictogram lamp_picto.png was loaded with the others but is left out of the unload, so it
    // stays available after the level's own textures go.
    EXPECT_EQ(Textures("unui"), (std::vector<std::string>{"levels/study/desk.png", "levels/study/wall.png"}));
    // Textures() reads all recorded messages, so the loads for "study" would otherwise show up
    // again in the next check.
    _graphics.Clear();
    RunAction("PreLoadScreen target garden");
    // There is no database row for "garden". The action still sends one load, with "no textures"
    // in place of a file name.
    EXPECT_EQ(Textures("suit"), std::vector<std::string>{"levels/garden/no textures"});
}

TEST_F(ProgressActionsTest, TextureNamesThatLeaveTheLevelFolderAreSkippedWithAWarning) {
    TestSupport::ReportRecorder reports;
    RunAction("PreLoadScreen target cellar");
    RunAction("UnLoadScreen target ..");
    RunAction("PreLoadScreen");  // no target: an empty name is no folder either
    // Of the four names for "cellar" one gets through. A bad name is skipped by itself and does
    // not stop the rest of the list.
    EXPECT_EQ(Textures("suit"), std::vector<std::string>{"levels/cellar/ok.png"});
    EXPECT_TRUE(Textures("unui").empty());
    int warnings = 0;
    for (const auto& report : reports.GetReports()) {
        warnings += report.kind == Core::ReportKind::Warning ? 1 : 0;
    }
    // Three warnings come from the names "../../secret", "a/b.png" and "c:d", one from the target
    // ".." and one from the missing target: 3 + 1 + 1 = 5.
    EXPECT_EQ(warnings, 5);
}

TEST_F(ProgressActionsTest, SwitchScreenNamesTheNextLevel) {
    // Created before the statement runs, because the action is not told which unit to change.
    Ptr<BaseGameFeatureUnit> unit = BaseGameFeatureUnit::Create();
    RunAction("SwitchScreen target study");
    EXPECT_EQ(unit->GetNextLevel(), "study");
    RunAction("SwitchScreen");
    // Without a target the action still writes, and the empty name replaces "study".
    EXPECT_EQ(unit->GetNextLevel(), "");
}

} // namespace
