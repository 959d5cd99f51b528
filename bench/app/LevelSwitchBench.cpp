// The whole program headless with the play-through's fixed-step clock: each
// demo level's switch (the menu to the hall, the hall to the study, the study
// to its desk and to the garden, the garden to the credits), wall time from the request (the loading
// screen's "Load" at that frame's end) to the frame that sees the renderer's
// finished report, as a ratio to the 200 ms level-load goal; and, in the same
// run, the same level loaded directly (the old world saved and cleared, the
// level's databases, models, masks and textures loaded by the loaders, no
// screens) as the plain baseline.
#include "app/CorvaneGameApplication.h"
#include "app/GameApplication.h"
#include "support/ProgramEnvironment.h"
#include "game/BaseGameFeatureUnit.h"
#include "ui/LoadFinished.h"
#include "views/BaseLoadingView.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using LevelSwitchClock = std::chrono::steady_clock;

constexpr double kLevelSwitchGoalMs = 200.0;
constexpr int kLevelSwitchFrameLimit = 2000;

void LevelSwitchEnvironment() {
    BenchSupport::SetUpProgramEnvironment("corvane-level-switch-bench");
}

double LevelSwitchMs(LevelSwitchClock::time_point from) {
    return std::chrono::duration<double, std::milli>(LevelSwitchClock::now() - from).count();
}

// The loading view's message reports the new level on screen.
bool LevelSwitchReported() {
    InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance();
    ViewContainer* view = interfaces != nullptr ? interfaces->GetView(InterfaceManagerBase::Loading) : nullptr;
    if (view == nullptr || !view->IsA(BaseLoadingView::RTTI)) {
        return false;
    }
    const Ptr<CoreUI::LoadFinished>& message = static_cast<BaseLoadingView*>(view)->GetLoadFinished();
    return !message.IsValid() || message->GetFinished();
}

void BM_LevelSwitch(benchmark::State& state, const char* from, const char* to) {
    LevelSwitchEnvironment();
    double switchMs = -1.0;
    double directMs = -1.0;
    for (auto _ : state) {
        CorvaneGameApplication app;
        BenchSupport::UseSteppedProgramClock();
        if (!BenchSupport::OpenProgram(app, (std::string("-headless -level ") + from).c_str())) {
            BenchSupport::UseSystemClock();
            state.SkipWithError("the program did not open");
            return;
        }
        enum class Step { StartUp, Switching, Done } step = Step::StartUp;
        int frame = 0;
        int settled = 0;
        LevelSwitchClock::time_point start;
        app.SetFrameCallback([&] {
            BenchSupport::StepProgramClock();
            BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance();
            const bool loadScreen = InterfaceManagerBase::Instance()->IsLoadScreenActive();
            if (step == Step::StartUp && !loadScreen && ++settled > 5) {
                unit->SetNextLevel(to);
                start = LevelSwitchClock::now();
                step = Step::Switching;
            } else if (step == Step::Switching && unit->GetNextLevel().IsEmpty() && LevelSwitchReported()) {
                switchMs = LevelSwitchMs(start);
                // The same level again, straight through the loaders.
                const LevelSwitchClock::time_point direct = LevelSwitchClock::now();
                unit->CleanupWorld();
                unit->SetCurrentLevel(to);
                unit->SetupWorldFromCurrentLevel();
                directMs = LevelSwitchMs(direct);
                step = Step::Done;
            }
            if (step == Step::Done || ++frame == kLevelSwitchFrameLimit) {
                app.RequestState("Exit");
            }
        });
        app.Run();
        app.Close();
        BenchSupport::UseSystemClock();
    }
    if (switchMs < 0.0) {
        state.SkipWithError("the switch never reported");
        return;
    }
    state.counters["switch_ms"] = switchMs;
    state.counters["direct_load_ms"] = directMs;
    state.counters["ratio_to_goal"] = switchMs / kLevelSwitchGoalMs;
    state.counters["ratio_to_direct"] = directMs > 0.0 ? switchMs / directMs : 0.0;
}
BENCHMARK_CAPTURE(BM_LevelSwitch, MenuToHall, "menu_final", "hall")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelSwitch, HallToStudy, "hall", "study")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelSwitch, StudyToDesk, "study", "study_desk")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelSwitch, StudyToGarden, "study", "garden")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelSwitch, GardenToCredits, "garden", "credits")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
