#include "db/DbServer.h"
#include "foundation/messaging/Dispatcher.h"
#include "game/Entity.h"
#include "game/FeatureUnit.h"
#include "gameplay/W2DInputMessages.h"
#include "io/IoServer.h"
#include "managers/CounterManager.h"
#include "platform/SystemFolders.h"
#include "script/Condition.h"
#include "script/ConditionEntFromArg.h"
#include "script/Counter.h"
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

// Counter listeners and event conditions against plain baselines in the same
// process.
// CounterFrame: 50 counters with 10 "Equal" conditions each report every
// frame (a new message per notification); µs and mallocs per frame, and the
// listener count and frame time after 100 level re-entries (conditions built,
// activated and deactivated again) against the first entry's.
// ClickToConditions: a click routed by an entity's dispatcher to 200 click
// conditions attached in front, against handing the same message to the 200
// forwarders' HandleMessage in a plain loop.

namespace ConditionsBench {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int kCounters = 50;
constexpr int kListeners = 10;

// A temp data root whose game database holds the counters, and the counter
// manager that loaded them.
struct CounterWorld {
    std::string folder;
    std::optional<Bench::HomeScope> home;
    Ptr<IO::IoServer> ioServer;
    Ptr<Db::DbServer> dbServer;
    Ptr<FeatureUnit> unit;
    Ptr<CounterManager> counters;
    std::vector<Ptr<Conditions::Condition>> conditions;

    CounterWorld() {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-conditionsbench-XXXXXX";
        folder = mkdtemp(pattern.data());
        home.emplace(folder);
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/game.db4").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        std::string sql = "CREATE TABLE _Instance_Counters (Guid BLOB PRIMARY KEY ON CONFLICT REPLACE, Name TEXT, "
                          "Value INTEGER, Maximum INTEGER);";
        for (int n = 1; n <= kCounters; n++) {
            sql += "INSERT INTO _Instance_Counters VALUES (" + TestSupport::NumberedGuidSql(n) + ", 'c', 1, 5);";
        }
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ioServer = IO::IoServer::Create();
        dbServer = Db::DbServer::Create();
        dbServer->OpenGameDatabase("home:game.db4");
        unit = FeatureUnit::Create();
        unit->OnActivate();
        counters = CounterManager::Create();
        unit->AttachManager(counters.Cast<Game::Manager>());
        unit->OnLoad();
    }
    ~CounterWorld() {
        Leave();
        unit->OnDeactivate();
        dbServer->CloseAll();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    // A level entry: the conditions are built and activated, as a trigger does.
    void Enter() {
        for (int n = 1; n <= kCounters; n++) {
            const std::string statement = "Equal counter=" + TestSupport::NumberedGuidText(n) + " value=1";
            for (int i = 0; i < kListeners; i++) {
                conditions.push_back(Conditions::CreateCondition(statement.c_str()));
                conditions.back()->Activate();
            }
        }
    }
    void Leave() {
        for (const Ptr<Conditions::Condition>& condition : conditions) {
            condition->Deactivate();
        }
        conditions.clear();
    }
    int Listeners() const {
        int count = 0;
        for (int i = 0; i < counters->GetCounters().Size(); i++) {
            count += counters->GetCounters().ValueAtIndex(i)->GetNumConditions();
        }
        return count;
    }
    double FrameSeconds(int frames) {
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < frames; f++) {
            for (int i = 0; i < counters->GetCounters().Size(); i++) {
                counters->GetCounters().ValueAtIndex(i)->OnFrame();
            }
        }
        return Seconds(start) / frames;
    }
};

void BM_CounterFrame(benchmark::State& state) {
    CounterWorld world;
    world.Enter();
    const int firstListeners = world.Listeners();
    const double firstFrame = world.FrameSeconds(200);
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        for (int i = 0; i < world.counters->GetCounters().Size(); i++) {
            world.counters->GetCounters().ValueAtIndex(i)->OnFrame();
        }
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    for (int entry = 0; entry < 100; entry++) {
        world.Leave();
        world.Enter();
    }
    const double laterFrame = world.FrameSeconds(200);
    state.counters["us_per_frame"] = firstFrame * 1e6;
    state.counters["mallocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.counters["listeners_first"] = firstListeners;
    state.counters["listeners_after_100"] = world.Listeners();
    state.counters["frame_ratio_after_100"] = laterFrame / firstFrame;
}
BENCHMARK(BM_CounterFrame)->Unit(benchmark::kMicrosecond);

// Click conditions without an entity: their forwarders go on a dispatcher of
// the benchmark's own, in front, as on an entity's.
void BM_ClickToConditions(benchmark::State& state) {
    constexpr int kConditions = 200;
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    std::vector<Ptr<Conditions::Condition>> conditions;
    for (int i = 0; i < kConditions; i++) {
        conditions.push_back(Conditions::CreateCondition("IsClicked"));
        conditions.back()->Activate();
        dispatcher->AttachPortFirst(
            conditions.back().Cast<Conditions::ConditionEntFromArg>()->GetForwarder().Cast<Messaging::Port>());
    }
    Ptr<Messaging::Message> click = W2DInputFeature::Clicked::Create();
    const int rounds = 2000;
    Clock::time_point start = Clock::now();
    for (int r = 0; r < rounds; r++) {
        for (const Ptr<Conditions::Condition>& condition : conditions) {
            condition.Cast<Conditions::ConditionEntFromArg>()->GetForwarder()->HandleMessage(click);
        }
    }
    const double baseline = Seconds(start) / rounds;
    for (auto _ : state) {
        dispatcher->HandleMessage(click);
    }
    start = Clock::now();
    for (int r = 0; r < rounds; r++) {
        dispatcher->HandleMessage(click);
    }
    const double subject = Seconds(start) / rounds;
    state.counters["ns_per_click"] = subject * 1e9;
    state.counters["raw_ns_per_click"] = baseline * 1e9;
    state.counters["ratio"] = subject / baseline;
    for (const Ptr<Conditions::Condition>& condition : conditions) {
        dispatcher->RemovePort(condition.Cast<Conditions::ConditionEntFromArg>()->GetForwarder().Cast<Messaging::Port>());
        condition->Deactivate();
    }
}
BENCHMARK(BM_ClickToConditions)->Unit(benchmark::kMicrosecond);

} // namespace ConditionsBench
