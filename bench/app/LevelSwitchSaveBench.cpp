// The save a level switch makes, in the whole program headless on the demo's
// hall: the world cleaned up (every manager's state, the globals, the
// entities and the instance rows written to the player's world database),
// timed, then the level set up again, untimed. The same save runs with the
// world database as the game runs it (a rollback journal, synchronous FULL:
// every commit on the device before it counts) and, as the plain baseline,
// with synchronous OFF (the commit left to the operating system), rounds
// alternating; the ratio is the price of a save that survives a power loss.
#include "app/CorvaneGameApplication.h"
#include "app/GameApplication.h"
#include "db/Command.h"
#include "db/DbFactory.h"
#include "db/DbServer.h"
#include "game/BaseGameFeatureUnit.h"
#include "support/ProgramEnvironment.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using SaveClock = std::chrono::steady_clock;

constexpr int kSaveRounds = 20;
constexpr int kSaveFrameLimit = 2000;

void SetWorldSynchronous(bool full) {
    const Ptr<Db::Database>& world = Db::DbServer::Instance()->GetGameDatabase();
    Ptr<Db::Command> command = Db::DbFactory::Instance()->CreateCommand();
    command->CompileAndExecute(world, full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF", nullptr);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_LevelSwitchSave(benchmark::State& state) {
    BenchSupport::SetUpProgramEnvironment("corvane-level-switch-save-bench");
    std::vector<double> fullMs;
    std::vector<double> offMs;
    for (auto _ : state) {
        CorvaneGameApplication app;
        if (!BenchSupport::OpenSteppedProgram(state, app, "hall")) {
            return;
        }
        int frame = 0;
        int settled = 0;
        int round = 0;
        app.SetFrameCallback([&] {
            BenchSupport::StepProgramClock();
            BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance();
            const bool loadScreen = InterfaceManagerBase::Instance()->IsLoadScreenActive();
            if (!loadScreen && ++settled > 5 && round < 2 * kSaveRounds) {
                const bool full = round % 2 == 0;
                SetWorldSynchronous(full);
                const SaveClock::time_point start = SaveClock::now();
                unit->CleanupWorld();
                const double ms = std::chrono::duration<double, std::milli>(SaveClock::now() - start).count();
                (full ? fullMs : offMs).push_back(ms);
                SetWorldSynchronous(true);
                unit->SetupWorldFromCurrentLevel();
                round++;
            }
            if (round == 2 * kSaveRounds || ++frame == kSaveFrameLimit) {
                app.RequestState("Exit");
            }
        });
        BenchSupport::RunSteppedProgram(app);
    }
    if (fullMs.size() < kSaveRounds || offMs.size() < kSaveRounds) {
        state.SkipWithError("the saves did not all run");
        return;
    }
    state.counters["save_full_ms"] = Median(fullMs);
    state.counters["save_off_ms"] = Median(offMs);
    state.counters["ratio_full_to_off"] = Median(fullMs) / Median(offMs);
}
BENCHMARK(BM_LevelSwitchSave)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
