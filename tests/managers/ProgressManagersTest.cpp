/*
 * Runs the counter and task managers against a small database. The fixture writes the rows,
 * attaches both managers to one unit and loads them; its tests then call the managers directly and
 * check their answers, the messages sent or the warnings reported. What a save wrote is read back
 * from the database file with SQL, so it shows the stored rows and not what the managers still
 * hold. The last test needs no database and checks that an unknown state text ends the process.
 */
#include "db/Database.h"
#include "game/GameDbFixture.h"
#include "managers/CounterManager.h"
#include "managers/GameMessages.h"
#include "managers/TasksManager.h"
#include "support/NumberedGuids.h"
#include "support/RecordingPort.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidSql;

// Counters 1 ("pages", 2 of 3) and 2 ("keys", 0 of 1); tasks 11 (running),
// 12 (not started, two children) and 13 (completed). Extra columns show that
// saving keeps what it does not write.
class ProgressManagersTest : public GameTest::GameDbFixture {
protected:
    ProgressManagersTest() {
        // Row 12 joins two guids with ';' in Children, which load as children 21 and 22, and its
        // Text column holds guid 20 as text. Its empty State loads as NotStarted.
        MakeDb("game.db4",
               {"CREATE TABLE _Instance_Counters (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Value INTEGER, "
                "Maximum INTEGER)",
                "INSERT INTO _Instance_Counters VALUES (" + NumberedGuidSql(1) + ", 'pages', 2, 3)",
                "INSERT INTO _Instance_Counters VALUES (" + NumberedGuidSql(2) + ", 'keys', 0, 1)",
                "CREATE TABLE _Instance_Task (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, Text TEXT, "
                "EasyText TEXT, Children TEXT, State TEXT)",
                "INSERT INTO _Instance_Task VALUES (" + NumberedGuidSql(11) + ", 'find', '', '', '', 'running')",
                "INSERT INTO _Instance_Task VALUES (" + NumberedGuidSql(12) + ", 'open', '" +
                    TestSupport::NumberedGuidText(20) + "', '', '" + TestSupport::NumberedGuidText(21) + ";" +
                    TestSupport::NumberedGuidText(22) + "', '')",
                "INSERT INTO _Instance_Task VALUES (" + NumberedGuidSql(13) + ", 'done', '', '', '', 'completed')"});
        OpenGameDb("game.db4");
        _unit->OnActivate();
        // Both managers must be attached before OnLoad, because they get their rows through the
        // unit's load.
        _unit->AttachManager(_counters.Cast<Game::Manager>());
        _unit->AttachManager(_tasks.Cast<Game::Manager>());
        _unit->OnLoad();
    }

    Ptr<CounterManager> _counters = CounterManager::Create();
    Ptr<TasksManager> _tasks = TasksManager::Create();
};

TEST_F(ProgressManagersTest, CountersLoadChangeAndSaveOnlyTheirValue) {
    ASSERT_EQ(_counters->GetCounters().Size(), 2);
    _counters->IncreaseCounter(NumberedGuid(1));
    _counters->IncreaseCounter(NumberedGuid(1));  // at the maximum: stays
    // Counter 2 has a maximum of 1, so asking for 5 stores 1.
    _counters->SetCounterValue(NumberedGuid(2), 5);
    EXPECT_TRUE(_counters->IsCounterValue(NumberedGuid(1), 3));
    EXPECT_TRUE(_counters->IsCounterValue(NumberedGuid(2), 1));
    _unit->OnSave();
    EXPECT_EQ(StoredRows("game.db4", "SELECT Name, Value, Maximum FROM _Instance_Counters ORDER BY Name"),
              (std::vector<std::string>{"keys|1|1", "pages|3|3"}));
}

TEST_F(ProgressManagersTest, UnknownGuidsWarnAndChangeNothing) {
    TestSupport::ReportRecorder reports;
    _counters->IncreaseCounter(NumberedGuid(99));
    _counters->DecreaseCounter(NumberedGuid(99));
    _counters->SetCounterValue(NumberedGuid(99), 1);
    // An unknown guid answers false even for 0, so a missing counter can't pass for one that
    // stands at zero.
    EXPECT_FALSE(_counters->IsCounterValue(NumberedGuid(99), 0));
    _tasks->AddTask(NumberedGuid(99));
    _tasks->CompleteTask(NumberedGuid(99));
    EXPECT_TRUE(_counters->IsCounterValue(NumberedGuid(1), 2));
    EXPECT_EQ(_tasks->GetRunningTasks().Size(), 1);
    int warnings = 0;
    for (const auto& report : reports.GetReports()) {
        if (report.kind == Core::ReportKind::Warning) {
            warnings++;
            EXPECT_NE(report.text.find(TestSupport::NumberedGuidText(99)), std::string::npos) << report.text;
        }
    }
    // One warning for each of the six calls made with guid 99, the IsCounterValue query included.
    EXPECT_EQ(warnings, 6);
}

TEST_F(ProgressManagersTest, TasksStartCompleteAnnounceAndSaveTheirState) {
    const Ptr<TestSupport::RecordingPort> port(
        new TestSupport::RecordingPort({&W2DGameFeature::TaskAdded::MessageId, &W2DGameFeature::TaskCompleted::MessageId}));
    // Attached after the constructor's load, so the port records only what the calls below cause.
    _tasks->AttachPort(port.Cast<Messaging::Port>());

    const Ptr<Script::GameTask> open = _tasks->FindTask(NumberedGuid(12));
    ASSERT_TRUE(open.IsValid());
    EXPECT_EQ(open->GetChildren().Size(), 2);
    EXPECT_EQ(open->GetChildren()[1], NumberedGuid(22));
    EXPECT_EQ(open->GetTextGuid(), NumberedGuid(20));
    EXPECT_EQ(open->GetState(), Script::GameTask::NotStarted);

    _tasks->AddTask(NumberedGuid(12));
    _tasks->AddTask(NumberedGuid(12));  // already running: nothing
    _tasks->AddTask(NumberedGuid(13));  // completed: nothing
    _tasks->CompleteTask(NumberedGuid(11));
    _tasks->CompleteTask(NumberedGuid(11));  // no longer running: nothing
    // Five calls give two messages: only the start of 12 and the completion of 11 change a state.
    EXPECT_EQ(port->received, (std::vector<std::string>{"W2DGameFeature::TaskAdded", "W2DGameFeature::TaskCompleted"}));
    EXPECT_EQ(_tasks->GetLastCompletedTask()->GetGuid(), NumberedGuid(11));

    _unit->OnSave();
    // The Children comparison yields 1 for "open" and 0 for the others, which shows that saving a
    // state leaves the child list in place.
    EXPECT_EQ(StoredRows("game.db4", "SELECT Name, State, Children <> '' FROM _Instance_Task ORDER BY Name"),
              (std::vector<std::string>{"done|completed|0", "find|completed|0", "open|running|1"}));
}

TEST(GameTaskDeathTest, BadStateTextIsFatalNamingIt) {
    // The call runs in a child process, which must exit with code 3 and print the text to its
    // error output.
    EXPECT_EXIT(Script::GameTask::StringToState("finished"), ::testing::ExitedWithCode(3),
                "Not supported state string: 'finished'");
}

} // namespace
