/*
 * Follows triggers from the stored row through running and back to the row. A test adds rows,
 * Start writes them to the game database, and a load makes triggers of them, which CheckCondition
 * and Run step by hand. Test actions and conditions write to ScriptTest::Log, which shows what ran
 * and how often. Rows have to be added before Start, since that is when the table is filled.
 */
#include "script/Trigger.h"

#include "script/SequenceAction.h"
#include "script/TriggerWorld.h"
#include "support/ClassRegistration.h"

#include <gtest/gtest.h>

namespace {


using Log = std::vector<std::string>;
using State = Script::Trigger::State;

// StoredRows joins the columns with '|', so "running|" is a running trigger with an empty position
// and "running|1" one that resumes at action 1.
class TriggerRowTest : public TriggerTest::TriggerWorld {
protected:
    // The stored State and CurrentAction of the row.
    std::vector<std::string> Stored(int guid) {
        return StoredRows("game.db4", "SELECT State, CurrentAction FROM _Instance_Trigger WHERE TaskGUID = " +
                                          TriggerTest::TriggerGuidSql(guid));
    }
};

TEST_F(TriggerRowTest, IsRegisteredUnderItsDataName) {
    TestSupport::ExpectRegistered({"Trigger", "WTGR", "Core::RefCounted"});
    TestSupport::ExpectRegistered({"TriggersManager", "TRMA", "Game::Manager"});
    TestSupport::ExpectRegistered({"ScriptFeatureUnit", "SCFU", "FeatureUnit"});
}

TEST_F(TriggerRowTest, RowsGiveStatesAndPositions) {
    struct Case {
        const char* state;
        const char* currentAction;
        bool alwaysRunning;
        int32_t expectedState;
        int32_t expectedAction;
    };
    // -1 means that no position is held: an empty text gives it. AlwaysRunning turns both running
    // and notstarted into Forced.
    const Case cases[] = {
        {"", "", false, State::NotStarted, -1},
        {"running", "2", false, State::Running, 2},
        {"completed", "", true, State::Completed, -1},  // a completed trigger is never forced
        {"running", "", true, State::Forced, -1},
        {"notstarted", "", true, State::Forced, -1},
        {"notstarted", "x", false, State::NotStarted, 0},  // no digits: 0
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); i++) {
        // Guids count from 1, because 0 would be written as NULL.
        Add({i + 1, "t" + std::to_string(i), "hall", "", cases[i].state, cases[i].currentAction, false,
             cases[i].alwaysRunning});
    }
    Start();
    _triggers->LoadTriggers();
    // Asserted because the loop indexes both lists with i; the guid check there confirms that
    // triggers keep the order of the rows.
    ASSERT_EQ(_triggers->GetTriggers().Size(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); i++) {
        SCOPED_TRACE(i);
        const Ptr<Script::Trigger>& trigger = _triggers->GetTriggers()[i];
        EXPECT_TRUE(trigger->IsValid());
        EXPECT_EQ(trigger->GetGuid(), TriggerTest::TriggerGuid(i + 1));
        EXPECT_EQ(trigger->GetState(), cases[i].expectedState);
        EXPECT_EQ(trigger->GetCurrentAction(), cases[i].expectedAction);
    }
}

TEST_F(TriggerRowTest, StateTextsAreExact) {
    EXPECT_EQ(Script::Trigger::StringToState("completed"), State::Completed);
    EXPECT_EQ(std::string(Script::Trigger::StateToString(State::Running)), "running");
    EXPECT_EXIT(Script::Trigger::StringToState("Completed"), ::testing::ExitedWithCode(3),
                "Not supported state string: 'Completed'");
    // Forced has no text, so it cannot be written to a row.
    EXPECT_EXIT(Script::Trigger::StateToString(State::Forced), ::testing::ExitedWithCode(3), "Not supported state!");
}

TEST_F(TriggerRowTest, ABadSavedStateIsFatalNamingIt) {
    Add({1, "bad", "hall", "", "finished"});
    Start();
    EXPECT_EXIT(_triggers->LoadTriggers(), ::testing::ExitedWithCode(3), "Not supported state string: 'finished'");
}

TEST_F(TriggerRowTest, AForcedTriggerRunsEveryFrameNeverCompletesAndSavesNothing) {
    // The row keeps the default condition, which answers false. CheckCondition is still true
    // because the trigger is forced, yet the condition is evaluated and logged each time.
    Add({1, "forced", "hall", "", "running", "", false, true});
    Start();
    _triggers->OnLoad();
    const Ptr<Script::Trigger> trigger = Trigger("forced");
    for (int frame = 0; frame < 3; frame++) {
        EXPECT_TRUE(trigger->CheckCondition());
        EXPECT_TRUE(trigger->Run());
    }
    EXPECT_EQ(trigger->GetState(), State::Forced);
    EXPECT_EQ(ScriptTest::Log().size(), 3u * 4u);  // three evaluations, three times a, b, c
    _triggers->OnSave();
    // The row is as it was added: even the empty position has not become -1.
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"running|"}));
}

TEST_F(TriggerRowTest, AStoredPositionResumesAtThatAction) {
    // Positions count from 0, so 2 leaves only c of a, b and c.
    Add({1, "resumed", "hall", "", "running", "2"});
    Start();
    _triggers->OnLoad();
    ScriptTest::Log().clear();
    EXPECT_FALSE(Trigger("resumed")->Run());
    EXPECT_EQ(ScriptTest::Log(), (Log{"update:c"}));
    EXPECT_EQ(Trigger("resumed")->GetState(), State::Completed);
}

TEST_F(TriggerRowTest, ARepeatingTriggerStartsOverAndAStopResetsIt) {
    // Condition 201/11 is the empty And, which holds at once, and the default statements are all
    // instant, so a single Run reaches the end and returns false.
    Add({1, "again", "hall", "", "", "", true, false, 201, 11});
    Start();
    _triggers->OnLoad();
    const Ptr<Script::Trigger> trigger = Trigger("again");
    EXPECT_TRUE(trigger->CheckCondition());
    EXPECT_FALSE(trigger->Run());
    EXPECT_EQ(trigger->GetState(), State::NotStarted);  // its condition is checked again
    EXPECT_TRUE(trigger->CheckCondition());

    trigger->Start();
    EXPECT_EQ(trigger->GetState(), State::Running);
    trigger->Stop();
    EXPECT_EQ(trigger->GetState(), State::NotStarted);
    EXPECT_EQ(trigger->GetCurrentAction(), -1);
    _triggers->SaveTriggers();
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"notstarted|-1"}));
}

TEST_F(TriggerRowTest, ARepeatingTriggerResumedMidwayStartsOverOnceItHasEnded) {
    // w waits, then z. The first was saved at z and resumes there; the second
    // is a row an earlier build saved with the end's position left behind.
    Add({1, "resumed", "hall", "", "running", "1", true, false, 201, 11, 101, 2});
    Add({2, "left behind", "hall", "", "notstarted", "1", true, false, 201, 11, 101, 2});
    Start();
    _triggers->OnLoad();
    EXPECT_FALSE(Trigger("resumed")->Run());
    EXPECT_EQ(Trigger("resumed")->GetState(), State::NotStarted);
    EXPECT_EQ(Trigger("resumed")->GetCurrentAction(), -1);
    _triggers->OnSave();
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"notstarted|-1"}));

    // The game restarted: fired again, each runs from its first action.
    _triggers->OnReset();
    // The reset dropped the triggers, so this load makes new ones from the saved rows.
    _triggers->OnLoad();
    for (const char* name : {"resumed", "left behind"}) {
        SCOPED_TRACE(name);
        ScriptTest::Log().clear();
        const Ptr<Script::Trigger> trigger = Trigger(name);
        EXPECT_TRUE(trigger->CheckCondition());
        // w takes two frames, so Run returns true after its first update. Had position 1 been
        // kept, z would have run and ended the trigger.
        EXPECT_TRUE(trigger->Run());
        EXPECT_EQ(ScriptTest::Log(), (Log{"update:w"}));
        EXPECT_EQ(trigger->GetState(), State::Running);
    }
}

TEST_F(TriggerRowTest, StoringProgressFinishesTheRunningActionAndMovesOn) {
    // w waits, then z: stored at w, the saved game resumes at z.
    Add({1, "wait", "hall", "", "running", "", false, false, 201, 11, 101, 2});
    Start();
    _triggers->OnLoad();
    const Ptr<Script::Trigger> trigger = Trigger("wait");
    EXPECT_TRUE(trigger->Run());
    ScriptTest::Log().clear();
    // A half-done wait is not saved: w has had one of its two updates, is finished early, and the
    // position moves on to 1. The save also unbuilds the trigger.
    _triggers->OnSave();
    EXPECT_EQ(ScriptTest::Log(), (Log{"finish:w"}));
    EXPECT_EQ(trigger->GetCurrentAction(), 1);
    EXPECT_FALSE(trigger->IsBuilt());
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"running|1"}));

    // Built again, it continues at z; stored there, nothing is left.
    _triggers->OnLoad();
    // No reset came between, so this is the same trigger object, built again at the position it
    // holds.
    EXPECT_EQ(trigger->GetSequence()->GetCurrentIndex(), 1);
    // z is the last action, so moving past it completes the trigger instead of leaving position 2.
    trigger->StoreProgress();
    EXPECT_EQ(trigger->GetState(), State::Completed);
    EXPECT_EQ(trigger->GetCurrentAction(), -1);
}

TEST_F(TriggerRowTest, ATriggerWithoutStatementsEndsAtItsFirstStep) {
    Add({1, "bare", "hall", "", "", "", false, false, 201, 11, 0, 0});
    Add({2, "bare again", "hall", "", "", "", true, false, 201, 11, 0, 0});
    Start();
    _triggers->OnLoad();
    for (const char* name : {"bare", "bare again"}) {
        SCOPED_TRACE(name);
        const Ptr<Script::Trigger> trigger = Trigger(name);
        // NULL statement guids still give a sequence, only one with no actions in it.
        ASSERT_TRUE(trigger->GetSequence().IsValid());
        EXPECT_EQ(trigger->GetSequence()->GetNumActions(), 0);
        EXPECT_TRUE(trigger->CheckCondition());
        EXPECT_FALSE(trigger->Run());
    }
    EXPECT_EQ(Trigger("bare")->GetState(), State::Completed);
    EXPECT_EQ(Trigger("bare again")->GetState(), State::NotStarted);
    // Started and saved before its step: it is saved running and takes that
    // step, which ends it, once it is built again.
    Trigger("bare")->Start();
    _triggers->OnSave();
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"running|-1"}));
    EXPECT_EQ(Stored(2), (std::vector<std::string>{"notstarted|-1"}));
    _triggers->OnReset();
    _triggers->OnLoad();
    // One frame is enough because the trigger is already running. One that first had to fire by
    // its condition would run only in the frame after.
    _triggers->OnFrame();
    EXPECT_EQ(Trigger("bare")->GetState(), State::Completed);
}

} // namespace
