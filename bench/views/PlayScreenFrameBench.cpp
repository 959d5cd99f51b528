// One frame of the play screen on the demo's layout: the bar, the six
// panels (the quest panel shown), a running hint recharge and both light
// pulses, then the UI's update, render and flush to a graphics side on the
// fake device that drops what it gets. Against the same frame with the play
// screen hidden and not run, in one run: us_added is the play screen's share
// (goal under 50 us, 2.5 % of the 2 ms frame), us_shown and us_hidden the two
// frames.

#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include "support/UIBenchScope.h"

#include <chrono>
#include <string>

namespace {

using PlayScreenBenchClock = std::chrono::steady_clock;

// The UI over the demo's layouts, the game clock and the level "hall".
struct PlayScreenBenchScope : Bench::UIScope {
    PlayScreenBenchScope() : Bench::UIScope(CORVANE_DEMO_DATA) { globals->SetString(Attr::CurrentLevel, "hall"); }
    double Frame(BasePlayScreenView* screen) {
        const PlayScreenBenchClock::time_point start = PlayScreenBenchClock::now();
        time->UpdateTime(1.0 / 60.0, ++frame);
        if (screen != nullptr) {
            screen->OnFrame();
        }
        manager->Update();
        manager->Render();
        renderer->Flush();
        return std::chrono::duration<double>(PlayScreenBenchClock::now() - start).count();
    }

    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    Ptr<InterfaceManagerBase> interface = InterfaceManagerBase::Create();
    uint32_t frame = 0;
};

void BM_PlayScreenFrame(benchmark::State& state) {
    PlayScreenBenchScope scope;
    Ptr<BasePlayScreenView> screen = BasePlayScreenView::Create();
    screen->SetLayoutFile("playscreen.xml");
    screen->OnActivate();
    screen->Show();
    screen->SetInventoryKind(BasePlayScreenView::Quest);
    // Longer than any run: the fill rises in every frame measured.
    screen->GetButtonBar()->StartHintRecharge(1.0e6f);
    for (int i = 0; i < 30; i++) {
        scope.Frame(screen.Get());
    }
    double shownSeconds = 0.0;
    for (auto _ : state) {
        const double shown = scope.Frame(screen.Get());
        shownSeconds += shown;
        state.SetIterationTime(shown);
    }
    benchmark::DoNotOptimize(screen->GetButtonBar()->IsRecharging());
    // The same frames with the play screen away, as while another screen is current.
    screen->Hide();
    for (int i = 0; i < 30; i++) {
        scope.Frame(nullptr);
    }
    double hiddenSeconds = 0.0;
    for (int64_t i = 0; i < state.iterations(); i++) {
        hiddenSeconds += scope.Frame(nullptr);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["us_shown"] = shownSeconds / rounds * 1e6;
    state.counters["us_hidden"] = hiddenSeconds / rounds * 1e6;
    state.counters["us_added"] = (shownSeconds - hiddenSeconds) / rounds * 1e6;
    screen->OnDeactivate();
}
BENCHMARK(BM_PlayScreenFrame)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
