#include "script/TriggersManager.h"

#include "game/InterfaceSeams.h"
#include "graphics/input/InputServer.h"
#include "script/Condition.h"
#include "script/ScriptManager.h"
#include "script/ScriptTemplateManager.h"
#include "script/SequenceAction.h"
#include "script/TriggerWorld.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Log = std::vector<std::string>;
using State = Script::Trigger::State;

class TriggersManagerTest : public TriggerTest::TriggerWorld {
protected:
    ~TriggersManagerTest() override { Game::Interface() = Game::InterfaceSeams(); }
    // A trigger of "hall" on the always-true condition and the statements.
    void AddFiring(int guid, const char* name, int statementBlock = 100, int statementRef = 1) {
        Add({guid, name, "hall", "", "", "", false, false, 201, 11, statementBlock, statementRef});
    }
    static int Count(const std::string& entry) {
        return static_cast<int>(std::count(ScriptTest::Log().begin(), ScriptTest::Log().end(), entry));
    }
};

TEST_F(TriggersManagerTest, AFiredTriggerRunsInTheNextFrameOnly) {
    AddFiring(1, "first");
    Start();
    _triggers->OnLoad();
    EXPECT_TRUE(_triggers->IsLoaded());
    _triggers->OnFrame();
    EXPECT_TRUE(ScriptTest::Log().empty());
    EXPECT_EQ(_triggers->GetTriggerState("first"), State::NotStarted);
    _triggers->OnFrame();
    EXPECT_EQ(ScriptTest::Log(), (Log{"update:a", "update:b", "update:c"}));
    EXPECT_EQ(_triggers->GetTriggerState("first"), State::Completed);
    _triggers->OnFrame();
    EXPECT_EQ(ScriptTest::Log().size(), 3u);  // a completed trigger stays built and quiet
    EXPECT_TRUE(_triggers->FindTrigger("first")->IsBuilt());
}

TEST_F(TriggersManagerTest, TwoFiringInOneFrameEachRunOnceInQueueOrder) {
    AddFiring(2, "second", 101, 2);
    AddFiring(1, "first");
    Start();
    _triggers->OnLoad();
    _triggers->OnFrame();
    EXPECT_EQ(_triggers->GetQueueSize(), 2);
    _triggers->OnFrame();
    EXPECT_EQ(ScriptTest::Log(), (Log{"update:w", "update:a", "update:b", "update:c"}));
    EXPECT_EQ(_triggers->GetTriggerState("second"), State::Running);
    // Both were still notstarted in this frame's update pass: queued again.
    EXPECT_EQ(_triggers->GetQueueSize(), 2);
}

TEST_F(TriggersManagerTest, ATriggerQueuedTwiceGetsOneExtraStep) {
    // Still notstarted when its condition holds again in the second frame.
    AddFiring(1, "twice", 101, 2);
    Start();
    _triggers->OnLoad();
    for (int frame = 0; frame < 3; frame++) {
        _triggers->OnFrame();
    }
    // Frame 2: the first entry runs w once. Frame 3: the update pass steps it,
    // then the second entry steps it again; w is then done and z runs.
    EXPECT_EQ(ScriptTest::Log(), (Log{"update:w", "update:w", "update:w", "update:z"}));
    EXPECT_EQ(_triggers->GetTriggerState("twice"), State::Completed);
}

TEST_F(TriggersManagerTest, WithoutFocusOnlyAnimationTriggersMove) {
    Add({1, "scene", "hall", "", "running", "", false, false, 201, 11, 101, 2});
    Add({2, "anim", "hall", "Animation", "running", "", false, false, 201, 11, 101, 2});
    Add({3, "queued", "hall", "", "", "", false, false, 201, 11, 100, 1});
    Start();
    Ptr<Input::InputServer> input = Input::InputServer::Create();
    input->Open();
    _triggers->OnLoad();
    _triggers->OnFrame();  // "queued" fires
    ScriptTest::Log().clear();
    input->PutEvent(Input::InputEvent(Input::InputEvent::FocusLost));
    _triggers->OnFrame();
    // The scene trigger is held; the animation steps; the queue still runs.
    EXPECT_EQ(ScriptTest::Log(), (Log{"update:w", "update:a", "update:b", "update:c"}));
    EXPECT_EQ(_triggers->FindTrigger("scene")->GetSequence()->GetCurrentIndex(), 0);
    input->Close();
}

TEST_F(TriggersManagerTest, WhilePausedNothingMovesAndQueuedTriggersWait) {
    AddFiring(1, "first");
    Start();
    _triggers->OnLoad();
    _triggers->OnFrame();
    _triggers->SetPaused(true);
    for (int frame = 0; frame < 3; frame++) {
        _triggers->OnFrame();
    }
    EXPECT_TRUE(ScriptTest::Log().empty());
    EXPECT_EQ(_triggers->GetQueueSize(), 1);
    _triggers->SetPaused(false);
    _triggers->OnFrame();
    EXPECT_EQ(Count("update:a"), 1);
}

TEST_F(TriggersManagerTest, OnlyTheCurrentLevelsUncompletedTriggersAreBuilt) {
    Add({1, "here", "hall"});
    Add({2, "done", "hall", "", "completed"});
    Add({3, "elsewhere", "study"});
    Start();
    _triggers->OnLoad();
    EXPECT_TRUE(_triggers->FindTrigger("here")->IsBuilt());
    EXPECT_FALSE(_triggers->FindTrigger("done")->IsBuilt());
    EXPECT_FALSE(_triggers->FindTriggerByGuid(TriggerTest::TriggerGuid(3))->IsBuilt());

    // A completed trigger started again runs only once a later load builds it.
    _triggers->StartTrigger("done");
    _triggers->OnFrame();
    EXPECT_EQ(_triggers->GetTriggerState("done"), State::Running);
    EXPECT_EQ(Count("update:a"), 0);

    // Saving unbuilds the level; the next load builds the level then current.
    _triggers->OnSave();
    EXPECT_FALSE(_triggers->FindTrigger("here")->IsBuilt());
    SetLevel("study");
    _triggers->OnLoad();
    EXPECT_TRUE(_triggers->FindTrigger("elsewhere")->IsBuilt());
    EXPECT_FALSE(_triggers->FindTriggerByGuid(TriggerTest::TriggerGuid(1))->IsBuilt());
}

TEST_F(TriggersManagerTest, StartsStopsAndStatesByNameAndGuidNeverFail) {
    Add({1, "twin", "hall", "", "", "", false, false, 201, 11});
    Add({2, "twin", "hall"});
    Start();
    _triggers->OnLoad();
    _triggers->StartTrigger("twin");  // the first of the name only
    EXPECT_EQ(_triggers->GetTriggerStateByGuid(TriggerTest::TriggerGuid(1)), State::Running);
    EXPECT_EQ(_triggers->GetTriggerStateByGuid(TriggerTest::TriggerGuid(2)), State::NotStarted);
    _triggers->StopTriggerByGuid(TriggerTest::TriggerGuid(1));
    EXPECT_EQ(_triggers->GetTriggerState("twin"), State::Stopped);
    _triggers->StartTriggerByGuid(TriggerTest::TriggerGuid(2));
    EXPECT_EQ(_triggers->GetTriggerStateByGuid(TriggerTest::TriggerGuid(2)), State::Running);

    // No such trigger: nothing happens, and the state is none.
    _triggers->StartTrigger("nobody");
    _triggers->StopTrigger("nobody");
    _triggers->StartTriggerByGuid(TriggerTest::TriggerGuid(99));
    _triggers->StopTriggerByGuid(TriggerTest::TriggerGuid(99));
    _triggers->SetTriggerState("nobody", State::Running);
    _triggers->UpdateTriggerByName("nobody");
    EXPECT_EQ(_triggers->GetTriggerState("nobody"), State::None);
    EXPECT_EQ(_triggers->GetTriggerStateByGuid(TriggerTest::TriggerGuid(99)), State::None);
    EXPECT_FALSE(_triggers->FindTrigger("nobody").IsValid());
}

TEST_F(TriggersManagerTest, SavingWritesStateAndPositionAndKeepsTheOtherColumns) {
    AddFiring(1, "done");
    Add({2, "other level", "study", "Animation", "running", "1"});
    Start();
    _triggers->OnLoad();
    _triggers->OnFrame();
    _triggers->OnFrame();
    _triggers->OnSave();
    EXPECT_EQ(StoredRows("game.db4",
                         "SELECT Name, _Level, TriggerCategory, State, CurrentAction, Repeat, AlwaysRunning, "
                         "hex(ConditionBlock), hex(StatementRef) FROM _Instance_Trigger ORDER BY Name"),
              (std::vector<std::string>{
                  "done|hall||completed|-1|0|0|" + TriggerTest::TriggerGuidSql(201).substr(2, 32) + "|" +
                      TriggerTest::TriggerGuidSql(1).substr(2, 32),
                  "other level|study|Animation|running|1|0|0|" + TriggerTest::TriggerGuidSql(200).substr(2, 32) + "|" +
                      TriggerTest::TriggerGuidSql(1).substr(2, 32)}));
}

// Started while a load screen holds every trigger but the animations, the
// trigger has taken no step when the level is saved: it is stored running
// from its first action and runs once it is read and built again.
TEST_F(TriggersManagerTest, AStartedTriggerTheLoadScreenHeldIsSavedRunningAndRunsAfterTheLoad) {
    Add({1, "hide"});
    Start();
    _triggers->OnLoad();
    Game::Interface().isLoadScreenActive = [] { return true; };
    _triggers->StartTriggerByGuid(TriggerTest::TriggerGuid(1));
    _triggers->OnFrame();
    _triggers->OnSave();
    Game::Interface().isLoadScreenActive = nullptr;
    EXPECT_TRUE(ScriptTest::Log().empty());
    EXPECT_EQ(StoredRows("game.db4", "SELECT State, CurrentAction FROM _Instance_Trigger"),
              std::vector<std::string>{"running|-1"});

    _triggers->OnReset();
    _triggers->OnLoad();
    _triggers->OnFrame();
    EXPECT_EQ(ScriptTest::Log(), (Log{"update:a", "update:b", "update:c"}));
    EXPECT_EQ(_triggers->GetTriggerState("hide"), State::Completed);
}

// A name means the current level's trigger, else the only trigger of that
// name in any other level (or of none), which runs when its level is next
// built. A name that matches nothing, or several triggers only elsewhere, is
// warned about once and does nothing.
TEST_F(TriggersManagerTest, NamesResolveInTheCurrentLevelThenAsTheOnlyTriggerOfTheName) {
    Add({1, "onFinished", "study"});
    Add({2, "onFinished", "hall"});
    Add({3, "shared", ""});
    Add({4, "shared", "hall"});
    Add({5, "anywhere", ""});
    Add({6, "studyOnly", "study"});
    Add({7, "twice", "study"});
    Add({8, "twice", "garden"});
    Start();
    _triggers->OnLoad();
    TestSupport::ReportRecorder reports;
    for (int round = 0; round < 2; round++) {
        for (const char* name : {"onFinished", "shared", "anywhere", "studyOnly", "twice", "nobody"}) {
            _triggers->StartTrigger(name);
        }
    }
    struct Case {
        int guid;
        State state;
    };
    const Case cases[] = {{1, State::NotStarted}, {2, State::Running}, {3, State::NotStarted}, {4, State::Running},
                          {5, State::Running},    {6, State::Running}, {7, State::NotStarted}, {8, State::NotStarted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guid);
        EXPECT_EQ(_triggers->GetTriggerStateByGuid(TriggerTest::TriggerGuid(c.guid)), c.state);
    }
    ASSERT_TRUE(_triggers->FindTrigger("studyOnly").IsValid());
    EXPECT_EQ(_triggers->FindTrigger("studyOnly")->GetGuid(), TriggerTest::TriggerGuid(6));
    EXPECT_EQ(_triggers->FindTrigger("onFinished")->GetGuid(), TriggerTest::TriggerGuid(2));
    EXPECT_EQ(_triggers->GetTriggerState("twice"), State::None);
    _triggers->StopTrigger("nobody");
    _triggers->StopTrigger("onFinished");
    EXPECT_EQ(_triggers->GetTriggerStateByGuid(TriggerTest::TriggerGuid(1)), State::NotStarted);
    std::vector<std::string> warnings;
    for (const TestSupport::ReportRecorder::Report& report : reports.GetReports()) {
        if (report.kind == Core::ReportKind::Warning) {
            warnings.push_back(report.text);
        }
    }
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"TriggersManager: trigger 'twice' is not in the level 'hall' but in several "
                                        "('study', 'garden'); nothing is done with it\n",
                                        "TriggersManager: no trigger 'nobody'; nothing is done with it\n"}));

    // Only the level's own triggers are saved when it is left.
    _triggers->OnSave();
    EXPECT_EQ(StoredRows("game.db4", "SELECT Name, _Level, State FROM _Instance_Trigger ORDER BY _Level, Name"),
              (std::vector<std::string>{"anywhere||", "shared||", "twice|garden|", "onFinished|hall|stopped",
                                        "shared|hall|running", "onFinished|study|", "studyOnly|study|",
                                        "twice|study|"}));
    // The study's trigger started in the hall runs once the study is built.
    SetLevel("study");
    _triggers->OnLoad();
    _triggers->OnFrame();
    EXPECT_EQ(Count("update:a"), 1);
    EXPECT_EQ(_triggers->GetTriggerState("studyOnly"), State::Completed);
}

// A stopped trigger has not completed: a condition waiting for its completion
// stays false. It is saved and read back as stopped, is not built again, and
// runs from its first action when it is started once more.
TEST_F(TriggersManagerTest, AStoppedTriggerIsNotCompletedAndStaysStoppedAcrossASave) {
    Add({1, "timer", "hall", "", "", "", false, false, 200, 10, 101, 2});
    Add({2, "looping", "hall", "", "", "", true, false, 0, 0});
    Start();
    _triggers->OnLoad();
    _triggers->StartTrigger("timer");
    _triggers->OnFrame();
    EXPECT_EQ(ScriptTest::Log(), Log{"update:w"});
    _triggers->StopTriggerByGuid(TriggerTest::TriggerGuid(1));
    _triggers->StopTriggerByGuid(TriggerTest::TriggerGuid(2));
    EXPECT_EQ(_triggers->GetTriggerState("timer"), State::Stopped);
    EXPECT_EQ(_triggers->GetTriggerState("looping"), State::NotStarted);
    const Ptr<Conditions::Condition> completed = Conditions::CreateCondition(
        Util::String("TriggerCompleted triggerguid=") + TriggerTest::TriggerGuid(1).AsString());
    completed->Activate();
    EXPECT_FALSE(completed->Evaluate());
    completed->Deactivate();
    _triggers->OnFrame();
    EXPECT_EQ(Count("update:w"), 1);
    EXPECT_EQ(Count("update:z"), 0);

    _triggers->OnSave();
    EXPECT_EQ(StoredRows("game.db4", "SELECT Name, State, CurrentAction FROM _Instance_Trigger ORDER BY Name"),
              (std::vector<std::string>{"looping|notstarted|-1", "timer|stopped|-1"}));
    _triggers->OnReset();
    _triggers->OnLoad();
    EXPECT_EQ(_triggers->GetTriggerState("timer"), State::Stopped);
    EXPECT_FALSE(_triggers->FindTrigger("timer")->IsBuilt());
    _triggers->StartTrigger("timer");
    EXPECT_EQ(_triggers->GetTriggerState("timer"), State::Running);
}

TEST_F(TriggersManagerTest, AResetDropsEveryTriggerAndTheNextLoadReadsAgain) {
    AddFiring(1, "first");
    Start();
    _triggers->OnLoad();
    _triggers->OnFrame();  // queued
    _triggers->OnReset();
    EXPECT_FALSE(_triggers->IsLoaded());
    EXPECT_TRUE(_triggers->GetTriggers().IsEmpty());
    _triggers->OnFrame();  // not loaded: nothing moves
    EXPECT_EQ(_triggers->GetQueueSize(), 1);
    _triggers->OnLoad();
    EXPECT_EQ(_triggers->GetTriggers().Size(), 1);
    _triggers->OnFrame();  // the stale entry leaves without running; the new trigger fires
    EXPECT_TRUE(ScriptTest::Log().empty());
    EXPECT_EQ(_triggers->GetQueueSize(), 1);
    _triggers->OnFrame();
    EXPECT_EQ(Count("update:a"), 1);
}

TEST_F(TriggersManagerTest, AMissingTableIsFatal) {
    Start(false);
    Ptr<TriggersManager> manager = TriggersManager::Create();
    _server->CloseGameDatabase();
    MakeDb("empty.db4", {"CREATE TABLE Other (Id TEXT)"});
    OpenGameDb("empty.db4");
    EXPECT_EXIT(manager->LoadTriggers(), ::testing::ExitedWithCode(3), "Can't open triggers table!");
}

// The script unit over the fixture's static database.
TEST_F(TriggersManagerTest, TheScriptUnitAttachesTheTemplateManagerThenAGivenScriptManager) {
    const Ptr<ScriptFeatureUnit>& unit = _scripts;
    Ptr<ScriptManager> given = ScriptManager::Create();
    unit->SetScriptManager(given);
    unit->OnActivate();
    ASSERT_EQ(unit->GetManagers().Size(), 2);
    EXPECT_TRUE(unit->GetManagers()[0]->IsA(Script::ScriptTemplateManager::RTTI));
    EXPECT_EQ(unit->GetManagers()[1].Get(), given.Get());
    EXPECT_EQ(ScriptManager::Instance(), given.Get());  // no second one was made
    unit->OnDeactivate();
    EXPECT_TRUE(unit->GetManagers().IsEmpty());
    EXPECT_FALSE(unit->GetScriptManager().IsValid());
}

} // namespace
