// The triggers manager against plain baselines run in the same process; every
// benchmark reports its ratio as a counter (subject time over baseline time).
// TriggerFrame: the frame pass over 1,000 built, not-started triggers whose
// condition is an And of three test conditions answering false, against a raw
// loop calling the same Evaluate on each trigger's condition; also mallocs per
// frame while nothing fires.
// BuildLevelTriggers: the load pass building a level's 200 triggers, against
// building the same 200 condition and statement trees through the script
// manager directly.

#include "db/DbServer.h"
#include "foundation/core/RttiMacros.h"
#include "game/FeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"
#include "io/IoServer.h"
#include "platform/SystemFolders.h"
#include "script/Condition.h"
#include "script/ScriptManager.h"
#include "script/ScriptTemplateManager.h"
#include "script/SequenceAction.h"
#include "script/TriggersManager.h"
#include "support/HomeScope.h"
#include "support/MallocCount.h"
#include "support/NumberedGuids.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Conditions {

// Always false, doing nothing else: the condition's own cost.
class TriggersBenchFalse : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::TriggersBenchFalse);

public:
    bool Evaluate() override { return false; }
};

// Registers the class under its name, so that the 'Atom' rows written by MakeDatabases can ask for
// it by the text 'TriggersBenchFalse'.
CORVANE_IMPLEMENT_CLASS(Conditions::TriggersBenchFalse, "TBFA", Conditions::Condition);

} // namespace Conditions

namespace TriggersBench {

using Clock = std::chrono::steady_clock;

// Reads a steady clock, so a change of the system time during a run cannot bend a measurement.
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Aborts on a failed statement: a half-filled database would still open, and the benchmarks would
// then time the wrong amount of work.
void Exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
}


// A temp data root with the script tables (condition block 100: an And of
// three false conditions; statement block 200: an empty block) and `count`
// triggers on "hall" using them, opened with the managers a game has.
struct World {
    std::string folder;
    // Optional because the folder is known only once the constructor body has run mkdtemp. It is
    // declared ahead of the servers and managers, so it is destroyed after them and the
    // environment is put back last.
    std::optional<Bench::HomeScope> home;
    Ptr<IO::IoServer> ioServer;
    Ptr<Db::DbServer> dbServer;
    Ptr<FeatureUnit> unit;
    Ptr<GlobalAttrsManager> globals;
    Ptr<ScriptManager> scripts;
    Ptr<TriggersManager> triggers;

    explicit World(int count) {
        // A mutable string, since mkdtemp writes the folder's real ending over the six X
        // characters in place.
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-triggersbench-XXXXXX";
        folder = mkdtemp(pattern.data());
        home.emplace(folder);
        // Both files are written and closed here through plain paths, before the database server
        // opens them through "home:".
        MakeDatabases(count);
        ioServer = IO::IoServer::Create();
        dbServer = Db::DbServer::Create();
        dbServer->OpenStaticDatabase("home:static.db4");
        dbServer->OpenGameDatabase("home:game.db4");
        globals = GlobalAttrsManager::Create();
        // The same level name that each trigger row carries in _Level.
        globals->SetString(Attr::CurrentLevel, "hall");
        unit = FeatureUnit::Create();
        unit->OnActivate();
        unit->AttachManager(Script::ScriptTemplateManager::Create());
        scripts = ScriptManager::Create();
        unit->AttachManager(scripts);
        triggers = TriggersManager::Create();
        unit->AttachManager(triggers);
    }
    // The body runs while the members still hold their references: the unit is deactivated first,
    // then the databases are closed, and only then is the folder under them deleted.
    ~World() {
        unit->OnDeactivate();
        dbServer->CloseAll();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    void MakeDatabases(int count) {
        sqlite3* db = nullptr;
        // Naming the "unix" VFS makes SQLite use its own file access, whatever default VFS the
        // process has registered.
        sqlite3_open_v2((folder + "/static.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE _Scripts_Statements (StatementBlockGUID BLOB, StatementGUID BLOB, StatementType TEXT, "
                 "StatementContent TEXT)");
        Exec(db, "CREATE TABLE _Scripts_Conditions (ConditionBlockGUID BLOB, ConditionGUID BLOB, ConditionType TEXT, "
                 "ConditionContent TEXT)");
        // Condition 1 is the root of block 100; its content lists its children 2, 3 and 4,
        // separated by semicolons. The loop below writes those three rows, so its range has to
        // match this list.
        Exec(db, "INSERT INTO _Scripts_Conditions VALUES (" + TestSupport::NumberedGuidSql(100) + ", " + TestSupport::NumberedGuidSql(1) + ", 'And', '" +
                     TestSupport::NumberedGuidText(2) + ";" + TestSupport::NumberedGuidText(3) + ";" + TestSupport::NumberedGuidText(4) + "')");
        for (int n = 2; n <= 4; n++) {
            Exec(db, "INSERT INTO _Scripts_Conditions VALUES (" + TestSupport::NumberedGuidSql(100) + ", " + TestSupport::NumberedGuidSql(n) +
                         ", 'Atom', 'TriggersBenchFalse')");
        }
        Exec(db, "INSERT INTO _Scripts_Statements VALUES (" + TestSupport::NumberedGuidSql(200) + ", " + TestSupport::NumberedGuidSql(5) + ", 'Block', '')");
        sqlite3_close(db);
        sqlite3_open_v2((folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        Exec(db, "CREATE TABLE _Instance_Trigger (TaskGUID BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                 "_Level TEXT, TriggerCategory TEXT, State TEXT, CurrentAction TEXT, Repeat INTEGER, "
                 "AlwaysRunning INTEGER, ConditionBlock BLOB, ConditionRef BLOB, StatementBlock BLOB, "
                 "StatementRef BLOB)");
        // One transaction for all the rows; otherwise SQLite would commit each insert by itself,
        // up to 1,000 times.
        Exec(db, "BEGIN");
        for (int i = 0; i < count; i++) {
            // Row 0 gets number 1000 and the name 't0'; with 1,000 triggers the last gets 1999 and
            // 't999'. The numbers must differ, because the table's primary key replaces a
            // duplicate row without an error. All rows share condition root 1 in block 100 and
            // statement root 5 in block 200.
            Exec(db, "INSERT INTO _Instance_Trigger VALUES (" + TestSupport::NumberedGuidSql(1000 + i) + ", 't" + std::to_string(i) +
                         "', 'hall', '', '', '', 0, 0, " + TestSupport::NumberedGuidSql(100) + ", " + TestSupport::NumberedGuidSql(1) + ", " + TestSupport::NumberedGuidSql(200) +
                         ", " + TestSupport::NumberedGuidSql(5) + ")");
        }
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

void BM_TriggerFrame(benchmark::State& state) {
    constexpr int kTriggers = 1000;
    World world(kTriggers);
    world.triggers->OnLoad();
    std::vector<Conditions::Condition*> conditions;
    for (const Ptr<Script::Trigger>& trigger : world.triggers->GetTriggers()) {
        // Borrowed pointers, collected before timing so that the baseline loop pays only for the
        // Evaluate calls. They rely on the triggers in world keeping their conditions for the
        // whole run.
        conditions.push_back(trigger->GetCondition().Get());
    }
    // One frame outside the measurement, so that work done only on a first frame is not counted.
    world.triggers->OnFrame();
    double subject = 0.0;
    double baseline = 0.0;
    long mallocs = 0;
    bool fired = false;
    for (auto _ : state) {
        // The count is taken around OnFrame alone; mallocs made by the baseline loop stay out of
        // it.
        const long before = Bench::MallocCalls();
        Clock::time_point start = Clock::now();
        world.triggers->OnFrame();
        subject += Seconds(start);
        mallocs += Bench::MallocCalls() - before;
        start = Clock::now();
        for (Conditions::Condition* condition : conditions) {
            // The |= calls Evaluate on every condition whatever fired already holds; a
            // short-circuiting || could skip calls.
            fired |= condition->Evaluate();
        }
        baseline += Seconds(start);
    }
    benchmark::DoNotOptimize(fired);
    // Each iteration covers 1,000 triggers: 0.002 s summed over 10 iterations is 10,000
    // evaluations, or 200 ns per trigger.
    const double evaluations = static_cast<double>(state.iterations()) * kTriggers;
    state.counters["ns_per_trigger"] = subject * 1e9 / evaluations;
    state.counters["raw_ns_per_trigger"] = baseline * 1e9 / evaluations;
    state.counters["ratio"] = subject / baseline;
    state.counters["mallocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.counters["queued"] = world.triggers->GetQueueSize();
}
// The unit applies to the library's own time column, which spans subject and baseline together;
// the counters come from the separate clock readings.
BENCHMARK(BM_TriggerFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildLevelTriggers(benchmark::State& state) {
    constexpr int kTriggers = 200;
    World world(kTriggers);
    // Loading happens once, outside the loop, so that the loop times building alone.
    world.triggers->LoadTriggers();
    // These four must name the same blocks and roots that MakeDatabases wrote into the trigger
    // rows, or the two sides would build different trees.
    const Util::Guid conditionBlock = Util::Guid::FromStringStatic(TestSupport::NumberedGuidText(100).c_str());
    const Util::Guid conditionRef = Util::Guid::FromStringStatic(TestSupport::NumberedGuidText(1).c_str());
    const Util::Guid statementBlock = Util::Guid::FromStringStatic(TestSupport::NumberedGuidText(200).c_str());
    const Util::Guid statementRef = Util::Guid::FromStringStatic(TestSupport::NumberedGuidText(5).c_str());
    double subject = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        world.triggers->BuildLevelTriggers();
        subject += Seconds(start);
        // Untimed, and needed so that the next iteration builds again from the unbuilt state.
        world.triggers->UnbuildLevelTriggers();
        start = Clock::now();
        // Holds a reference to each tree until the iteration ends, after the baseline clock is
        // read, so freeing the trees is not timed.
        std::vector<Ptr<Core::RefCounted>> trees;
        // Two trees per trigger make 400 entries; reserving them keeps regrowth of the vector out
        // of the baseline.
        trees.reserve(kTriggers * 2);
        for (int i = 0; i < kTriggers; i++) {
            trees.push_back(world.scripts->BuildCondition(conditionBlock, conditionRef,
                                                          ScriptManager::kConditionsTable).Get());
            trees.push_back(world.scripts->BuildActions(statementBlock, statementRef,
                                                        ScriptManager::kStatementsTable).Get());
        }
        baseline += Seconds(start);
    }
    const double iterations = static_cast<double>(state.iterations());
    // Mean per iteration for all 200 triggers: 0.05 s over 10 iterations gives 5 ms.
    state.counters["build_ms"] = subject * 1e3 / iterations;
    state.counters["script_manager_ms"] = baseline * 1e3 / iterations;
    state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_BuildLevelTriggers)->Unit(benchmark::kMillisecond);

} // namespace TriggersBench
