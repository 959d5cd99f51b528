// The cursor manager's frame with the mouse over the window and the game's own
// cursor up: us_per_frame and system_cursor_calls_per_frame (the system
// cursor message reaches the window system on every frame; goal exactly 1)
// and system_cursors_applied_per_frame (what of it reaches the screen, a
// request to the display server each; goal 0: the system cursor stays hidden).
// BM_CursorFrame/0 keeps "default"; /1 switches between the animated "use"
// and "default" through the entity under the mouse every frame.

#include "db/ValueTable.h"
#include "foundation/core/CoreServer.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/UIRendererSeams.h"
#include "graphics/input/InputEvent.h"
#include "graphics/input/InputServer.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "managers/CursorManager.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_CursorFrame(benchmark::State& state) {
    const bool switching = state.range(0) != 0;
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    IO::AssignRegistry::Instance()->SetAssign(IO::Assign("export", "file:///" CORVANE_BENCH_DEMO_DATA));
    Platform::Gfx::DisplayFacts facts;
    facts.desktop = {1920, 1080, 60, Platform::Gfx::Format::X8R8G8B8};
    facts.modes = {facts.desktop};
    facts.monitors = {{0, 0, 1920, 1080}};
    Platform::Gfx::FakeBackend backend{facts};
    Platform::Gfx::ScopedBackend backendScope{backend};
    Ptr<Graphics::GraphicsInterface> graphics = Graphics::GraphicsInterface::Create();
    graphics->Open();
    Graphics::UIRenderer().handleMessage = [](const Ptr<Messaging::Message>&) { return true; };
    UIElementFactory::RegisterElementClasses();
    Ptr<UIManager> ui = UIManager::Create();
    ui->Open();
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    Ptr<Input::InputServer> input = Input::InputServer::Create();
    input->Open();
    Input::InputEvent move(Input::InputEvent::MouseMove);
    move.SetPixelPosition(Math::float2(300.0f, 200.0f));
    input->PutEvent(move);

    Ptr<Db::ValueTable> table = Db::ValueTable::Create();
    table->BeginAddColumns();
    table->AddColumn(Attr::W2DEnabled, false);
    table->AddColumn(Attr::HotSpotBehaviour, false);
    table->EndAddColumns();
    const int row = table->AddRow();
    table->SetBool(Attr::W2DEnabled, row, true);
    table->SetString(Attr::HotSpotBehaviour, row, "Default");
    Ptr<Game::Entity> hotSpot = Game::Entity::Create();
    hotSpot->SetCategory("HotSpot");
    hotSpot->SetValueTable(table);
    hotSpot->SetRow(row);

    Ptr<CursorManager> cursors = CursorManager::Create();
    cursors->OnActivate();
    cursors->OnFrame();
    backend.GetLog().Clear();
    const uint64_t appliedBefore = backend.GetFakeWindows().CountCursorsApplied();
    long frame = 0;
    for (auto _ : state) {
        if (switching) {
            cursors->UpdateCursorForEntity(frame % 2 == 0 ? hotSpot : Ptr<Game::Entity>());
        }
        cursors->OnFrame();
        ++frame;
    }
    state.counters["system_cursor_calls_per_frame"] =
        static_cast<double>(backend.GetLog().Count("WindowSystem::SetCursor")) / static_cast<double>(frame);
    state.counters["system_cursors_applied_per_frame"] =
        static_cast<double>(backend.GetFakeWindows().CountCursorsApplied() - appliedBefore) / static_cast<double>(frame);
    cursors->OnDeactivate();
    input->Close();
    ui->Close();
    UIElementFactory::RegisterElementClasses();
    renderer = nullptr;
    Graphics::UIRenderer().handleMessage = nullptr;
    graphics->Close();
}
BENCHMARK(BM_CursorFrame)->Arg(0)->Arg(1)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
