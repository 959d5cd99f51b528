// The idle player chooser over the main menu against the idle main menu alone,
// in one headless program on the play-through's fixed-step clock: CPU time
// per frame (process, which holds the software rasteriser's threads, and the
// main thread), medians and process means, and the chooser's ratio to the
// menu. The chooser is a first start's: its name entry open, the caret
// blinking twice a second; nothing else moves on either screen, so a frame
// costs what the screen keeps drawing.
#include "app/CorvaneGameApplication.h"
#include "managers/ChangePlayerManager.h"
#include "managers/GameMessages.h"
#include "support/ProgramEnvironment.h"
#include "support/ThreadCpuClock.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

// The start-up branding (2.5 s) and the menu's own entrance are over by then.
constexpr int kChooserBenchSettleFrames = 240;
constexpr int kChooserBenchMeasuredFrames = 300;
// The chooser's textures go up in its first frames.
constexpr int kChooserBenchOpenFrames = 30;

double ChooserBenchMedian(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ChooserBenchMean(const std::vector<double>& values) {
    return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

int32_t ChooserBenchCurrentInterface() {
    InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance();
    return interfaces != nullptr ? interfaces->GetCurrentInterface() : -1;
}

void ChooserBenchSetInterface(const char* name) {
    if (InterfaceManagerBase* interfaces = InterfaceManagerBase::Instance()) {
        Ptr<W2DGameFeature::SetInterface> message = W2DGameFeature::SetInterface::Create();
        message->interface = name;
        message->visible = true;
        interfaces->HandleMessage(message.Cast<Messaging::Message>());
    }
}

struct ChooserBenchSamples {
    std::vector<double> process;
    std::vector<double> main;
};

void BM_ChooserIdleOverMenu(benchmark::State& state) {
    BenchSupport::SetUpProgramEnvironment("corvane-chooser-idle-bench");
    ChooserBenchSamples menu;
    ChooserBenchSamples chooser;
    bool menuWasCurrent = true;
    bool chooserWasCurrent = true;
    for (auto _ : state) {
        CorvaneGameApplication app;
        if (!BenchSupport::OpenSteppedProgram(state, app, "menu_final")) {
            return;
        }
        const int menuStart = kChooserBenchSettleFrames;
        const int chooserOpen = menuStart + kChooserBenchMeasuredFrames;
        const int chooserStart = chooserOpen + kChooserBenchOpenFrames;
        const int end = chooserStart + kChooserBenchMeasuredFrames;
        int frame = 0;
        double lastProcess = Bench::CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        double lastMain = Bench::CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        app.SetFrameCallback([&] {
            BenchSupport::StepProgramClock();
            const double nowProcess = Bench::CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
            const double nowMain = Bench::CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            // A first start has a player without a name, for whom the menu
            // opens the chooser by itself with a name entry: the menu alone
            // needs a named one. The entry stays open while the chooser is
            // away, as it does until it is confirmed or cancelled.
            if (frame == 1) {
                if (ChangePlayerManager* players = ChangePlayerManager::Instance()) {
                    if (players->GetCurrentNickname().IsEmpty()) {
                        players->CreateProfile(players->GetCurrentProfileIndex() > 0 ? players->GetCurrentProfileIndex() : 1,
                                               "Bench");
                    }
                }
                ChooserBenchSetInterface("MainMenu");
            }
            ChooserBenchSamples* samples = nullptr;
            if (frame > menuStart && frame <= chooserOpen) {
                samples = &menu;
                menuWasCurrent = menuWasCurrent && ChooserBenchCurrentInterface() == InterfaceManagerBase::MainMenu;
            } else if (frame > chooserStart && frame <= end) {
                samples = &chooser;
                chooserWasCurrent =
                    chooserWasCurrent && ChooserBenchCurrentInterface() == InterfaceManagerBase::ChoosePlayer;
            }
            if (samples != nullptr) {
                samples->process.push_back(nowProcess - lastProcess);
                samples->main.push_back(nowMain - lastMain);
            }
            lastProcess = nowProcess;
            lastMain = nowMain;
            if (frame == chooserOpen) {
                ChooserBenchSetInterface("ChoosePlayer");
            }
            if (++frame == end + 1) {
                app.RequestState("Exit");
            }
        });
        BenchSupport::RunSteppedProgram(app);
    }
    if (!menuWasCurrent || !chooserWasCurrent || menu.process.empty() || chooser.process.empty()) {
        state.SkipWithError("the menu or the chooser was not the current screen while measured");
        return;
    }
    const double menuProcess = ChooserBenchMedian(menu.process);
    const double chooserProcess = ChooserBenchMedian(chooser.process);
    const double menuMain = ChooserBenchMedian(menu.main);
    const double chooserMain = ChooserBenchMedian(chooser.main);
    state.counters["menu_process_median_ms"] = menuProcess;
    state.counters["chooser_process_median_ms"] = chooserProcess;
    state.counters["menu_main_median_ms"] = menuMain;
    state.counters["chooser_main_median_ms"] = chooserMain;
    state.counters["menu_process_mean_ms"] = ChooserBenchMean(menu.process);
    state.counters["chooser_process_mean_ms"] = ChooserBenchMean(chooser.process);
    state.counters["process_ratio_chooser_to_menu"] = menuProcess > 0.0 ? chooserProcess / menuProcess : 0.0;
    state.counters["main_ratio_chooser_to_menu"] = menuMain > 0.0 ? chooserMain / menuMain : 0.0;
}
BENCHMARK(BM_ChooserIdleOverMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
