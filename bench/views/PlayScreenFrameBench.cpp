// One frame of the play screen on the demo's layout: the bar, the six
// panels (the quest panel shown), a running hint recharge and both light
// pulses, then the UI's update, render and flush to a graphics side on the
// fake device that drops what it gets. Against the same frame with the play
// screen hidden and not run, in one run: us_added is the play screen's share
// (goal under 50 us, 2.5 % of the 2 ms frame), us_shown and us_hidden the two
// frames.

#include "foundation/core/CoreServer.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/UIRendererSeams.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "views/BasePlayScreenButtons.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using PlayScreenBenchClock = std::chrono::steady_clock;

// The UI over the demo's layouts, the game clock and the level "hall".
struct PlayScreenBenchScope {
    PlayScreenBenchScope() {
        IO::AssignRegistry::Instance()->SetAssign(
            IO::Assign("export", ("file:///" + std::string(CORVANE_DEMO_DATA)).c_str()));
        facts.desktop = {1920, 1080, 60, Platform::Gfx::Format::X8R8G8B8};
        facts.modes = {facts.desktop};
        facts.monitors = {{0, 0, 1920, 1080}};
        graphics->Open();
        Graphics::UIRenderer().handleMessage = [](const Ptr<Messaging::Message>&) { return true; };
        UIElementFactory::RegisterElementClasses();
        manager->Open();
        globals->SetString(Attr::CurrentLevel, "hall");
    }
    ~PlayScreenBenchScope() {
        manager->Close();
        UIElementFactory::RegisterElementClasses();
        renderer = nullptr;
        Graphics::UIRenderer().handleMessage = nullptr;
        graphics->Close();
    }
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

    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    Platform::Gfx::DisplayFacts facts;
    Platform::Gfx::FakeBackend backend{facts};
    Platform::Gfx::ScopedBackend backendScope{backend};
    Ptr<Graphics::GraphicsInterface> graphics = Graphics::GraphicsInterface::Create();
    Ptr<UIManager> manager = UIManager::Create();
    Ptr<UIRenderer> renderer = UIRenderer::Create();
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
