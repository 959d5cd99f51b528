/*
 * Follows tasks and counters through loading, play, saving and loading again. Each fixture test
 * passes its own tables and rows to Open, which builds the database, attaches the managers and
 * loads them. Task changes are then observed through a recording port and counter changes through
 * conditions attached to single counters. Both records are emptied when taken, so a check sees
 * only what arrived since the last one. Counter announcements also depend on the triggers manager,
 * which tests load by hand.
 */
#include "game/GameDbFixture.h"
#include "managers/CounterManager.h"
#include "managers/GameMessages.h"
#include "managers/TasksManager.h"
#include "script/TriggersManager.h"
#include "support/NumberedGuids.h"
#include "support/RecordingPort.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidSql;

// A condition watching a counter that lists what it hears: "Counted" and "Equal <value>".
class ListeningCondition : public Conditions::Condition {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(W2DGameFeature::Equal::MessageId)) {
            heard.push_back("Equal " + std::to_string(message.Cast<W2DGameFeature::Equal>()->value));
        } else if (message->CheckId(W2DGameFeature::Counted::MessageId)) {
            heard.push_back("Counted");
        }
    }
    // Swapping hands over the list and leaves heard empty, so the next check starts fresh.
    Strings TakeHeard() {
        Strings taken;
        taken.swap(heard);
        return taken;
    }
    Strings heard;
};

// The key with ON CONFLICT REPLACE lets an insert with a known guid replace the old row, so this
// table can't hold a guid twice.
const char* const kTaskTable =
    "CREATE TABLE _Instance_Task (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Text TEXT, EasyText TEXT, "
    "Children TEXT, State TEXT)";
const char* const kCounterTable =
    "CREATE TABLE _Instance_Counters (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Value INTEGER, "
    "Maximum INTEGER)";
const char* const kTriggerTable =
    "CREATE TABLE _Instance_Trigger (TaskGUID BLOB PRIMARY KEY, Name TEXT, _Level TEXT, TriggerCategory TEXT, "
    "State TEXT, CurrentAction TEXT, Repeat INTEGER, AlwaysRunning INTEGER, ConditionBlock BLOB, ConditionRef BLOB, "
    "StatementBlock BLOB, StatementRef BLOB)";

// Leaves Text, EasyText and Children empty; these tests look only at names and states.
std::string TaskRow(int number, const char* name, const char* state) {
    return "INSERT INTO _Instance_Task VALUES (" + NumberedGuidSql(number) + ", '" + name + "', '', '', '', '" + state +
           "')";
}
std::string CounterRow(int number, const char* name, int value, int maximum) {
    return "INSERT INTO _Instance_Counters VALUES (" + NumberedGuidSql(number) + ", '" + name + "', " +
           std::to_string(value) + ", " + std::to_string(maximum) + ")";
}

// The tasks and counter managers on a unit, with the triggers manager whose
// loaded flag gates the counters' announcement.
class TasksAndCountersTest : public GameTest::GameDbFixture {
protected:
    void Open(const std::vector<std::string>& statements) {
        std::vector<std::string> all = statements;
        // The trigger table is added to every database, so a test lists only the task and counter
        // tables it needs.
        all.push_back(kTriggerTable);
        MakeDb("game.db4", all);
        OpenGameDb("game.db4");
        _unit->OnActivate();
        _unit->AttachManager(_tasks.Cast<Game::Manager>());
        _unit->AttachManager(_counters.Cast<Game::Manager>());
        // Attached before the load, so the announcements of tasks that load as running are
        // recorded too.
        _tasks->AttachPort(_notices.Cast<Messaging::Port>());
        _unit->OnLoad();
    }
    // Call it after Open: attaching succeeds only for a counter that was loaded, and the
    // expectation fails for an unknown number.
    Ptr<ListeningCondition> Listen(int counter) {
        Ptr<ListeningCondition> condition(new ListeningCondition());
        EXPECT_TRUE(_counters->AttachCondition(NumberedGuid(counter), condition.Cast<Conditions::Condition>()));
        return condition;
    }
    Strings TakeNotices() {
        Strings taken;
        taken.swap(_notices->received);
        return taken;
    }

    Ptr<TasksManager> _tasks = TasksManager::Create();
    Ptr<CounterManager> _counters = CounterManager::Create();
    // Not attached to the unit, so the unit's OnLoad leaves its triggers unloaded until a test
    // calls LoadTriggers.
    Ptr<TriggersManager> _triggers = TriggersManager::Create();
    Ptr<TestSupport::RecordingPort> _notices = new TestSupport::RecordingPort(
        {&W2DGameFeature::TaskAdded::MessageId, &W2DGameFeature::TaskCompleted::MessageId});
};

// Tasks stay with the manager across a save: play that goes on after it
// (before any load) is saved by the next save, and a restart reads it back.
TEST_F(TasksAndCountersTest, TasksLoadAnnounceRunningOnesAndSurviveASaveAndARestart) {
    Open({kTaskTable, TaskRow(1, "a", "notstarted"), TaskRow(2, "b", "running"), TaskRow(3, "c", "completed")});
    // Of the three rows only "b" is running, so the load announces one task.
    EXPECT_EQ(TakeNotices(), Strings{"W2DGameFeature::TaskAdded"});
    ASSERT_EQ(_tasks->GetRunningTasks().Size(), 1);
    EXPECT_EQ(_tasks->GetRunningTasks()[0]->GetGuid(), NumberedGuid(2));

    _tasks->AddTask(NumberedGuid(1));
    // The task is already running, so this second call sends nothing; the four calls here give one
    // TaskAdded and one TaskCompleted.
    _tasks->AddTask(NumberedGuid(1));
    _tasks->AddTask(NumberedGuid(3));  // completed: never again
    _tasks->CompleteTask(NumberedGuid(1));
    EXPECT_EQ(TakeNotices(), (Strings{"W2DGameFeature::TaskAdded", "W2DGameFeature::TaskCompleted"}));
    EXPECT_EQ(_tasks->GetLastCompletedTask()->GetGuid(), NumberedGuid(1));

    _unit->OnSave();
    EXPECT_EQ(_tasks->GetTasks().Size(), 3);
    EXPECT_EQ(StoredRows("game.db4", "SELECT Name, State FROM _Instance_Task ORDER BY Name"),
              (Strings{"a|completed", "b|running", "c|completed"}));
    // Each load announces the running tasks again.
    _unit->OnLoad();
    EXPECT_EQ(TakeNotices(), Strings{"W2DGameFeature::TaskAdded"});
    EXPECT_EQ(_tasks->FindTask(NumberedGuid(1))->GetState(), Script::GameTask::Completed);
    EXPECT_EQ(_tasks->GetRunningTasks()[0]->GetGuid(), NumberedGuid(2));

    _unit->OnSave();
    // Completed after a save with no load in between: the manager must still hold the task for the
    // next save to write "b|completed".
    _tasks->CompleteTask(NumberedGuid(2));
    EXPECT_EQ(TakeNotices(), Strings{"W2DGameFeature::TaskCompleted"});
    _unit->OnSave();
    EXPECT_EQ(StoredRows("game.db4", "SELECT Name, State FROM _Instance_Task ORDER BY Name"),
              (Strings{"a|completed", "b|completed", "c|completed"}));
    // The reset and load stand for a restart. All three stored states are now completed, so
    // nothing is announced.
    _tasks->OnReset();
    _unit->OnLoad();
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(_tasks->FindTask(NumberedGuid(2))->GetState(), Script::GameTask::Completed);
}

TEST_F(TasksAndCountersTest, RepeatedGuidsKeepTheFirstRowWithAWarning) {
    TestSupport::ReportRecorder reports;
    // Both tables are made without a primary key here, since the usual key would replace the first
    // row and leave no duplicate to load.
    Open({"CREATE TABLE _Instance_Task (Guid BLOB, Name TEXT, Text TEXT, EasyText TEXT, Children TEXT, State TEXT)",
          TaskRow(1, "first", "notstarted"), TaskRow(1, "second", "running"),
          "CREATE TABLE _Instance_Counters (Guid BLOB, Name TEXT, Value INTEGER, Maximum INTEGER)",
          CounterRow(5, "first", 1, 3), CounterRow(5, "second", 2, 3)});
    EXPECT_EQ(_tasks->FindTask(NumberedGuid(1))->GetName(), Util::String("first"));
    // The second row's "running" is dropped along with its name, so the task keeps the first row's
    // state.
    EXPECT_TRUE(_tasks->GetRunningTasks().IsEmpty());
    EXPECT_EQ(_counters->FindCounter(NumberedGuid(5))->GetName(), Util::String("first"));
    int warnings = 0;
    for (const auto& report : reports.GetReports()) {
        if (report.kind == Core::ReportKind::Warning && report.text.find("listed twice") != std::string::npos) {
            warnings++;
        }
    }
    // One warning from the tasks and one from the counters.
    EXPECT_EQ(warnings, 2);
}

TEST_F(TasksAndCountersTest, MissingTablesLeaveLoadedEmptyManagers) {
    // Only the trigger table exists in this database.
    Open({});
    EXPECT_TRUE(_tasks->IsLoaded());
    EXPECT_TRUE(_tasks->GetTasks().IsEmpty());
    // The counters keep trying on each load until the table is there.
    EXPECT_FALSE(_counters->IsLoaded());
    EXPECT_TRUE(_counters->GetCounters().IsEmpty());
    // With nothing loaded neither guid is found, so the calls change nothing and no notice goes
    // out.
    _tasks->AddTask(NumberedGuid(1));
    _counters->IncreaseCounter(NumberedGuid(1));
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(TasksAndCountersTest, CountersAnnounceOnceTheTriggersAreLoadedAndAgainAfterASave) {
    // Counter "a" stands at its maximum, 3 of 3, while "b" is at 1 of 4. That is why "a" hears
    // "Counted" before its value and "b" hears the value alone.
    Open({kCounterTable, CounterRow(1, "a", 3, 3), CounterRow(2, "b", 1, 4)});
    const Ptr<ListeningCondition> a = Listen(1);
    const Ptr<ListeningCondition> b = Listen(2);
    EXPECT_FALSE(_counters->FindCounter(NumberedGuid(9)).IsValid());

    // Without loaded triggers the conditions hear nothing, however long.
    for (int frame = 0; frame < 3; frame++) {
        _counters->OnFrame();
    }
    EXPECT_TRUE(a->heard.empty());
    EXPECT_TRUE(b->heard.empty());

    // Loading sets the flag the counters wait for, but the conditions hear of it only in the next
    // OnFrame.
    _triggers->LoadTriggers();
    _counters->OnFrame();
    EXPECT_EQ(a->TakeHeard(), (Strings{"Counted", "Equal 3"}));
    EXPECT_EQ(b->TakeHeard(), Strings{"Equal 1"});
    // The announcement is made once, so a further frame without a change or a save stays silent.
    _counters->OnFrame();
    EXPECT_TRUE(a->heard.empty());
    EXPECT_TRUE(b->heard.empty());

    // A change reaches the conditions at once; the save rearms the announcement.
    _counters->IncreaseCounter(NumberedGuid(2));
    EXPECT_EQ(b->TakeHeard(), Strings{"Equal 2"});
    // Called on the manager itself, without the unit. The counters stay loaded, so the next frame
    // can announce again without a load.
    _counters->OnSave();
    EXPECT_TRUE(_counters->IsLoaded());
    EXPECT_EQ(StoredRows("game.db4", "SELECT Name, Value, Maximum FROM _Instance_Counters ORDER BY Name"),
              (Strings{"a|3|3", "b|2|4"}));
    _counters->OnFrame();
    EXPECT_EQ(a->TakeHeard(), (Strings{"Counted", "Equal 3"}));
    // The repeated announcement carries the current value: "b" now reports 2 and no longer the 1
    // it was loaded with.
    EXPECT_EQ(b->TakeHeard(), Strings{"Equal 2"});
}

} // namespace
