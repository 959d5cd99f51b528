// One graphics frame with 100 queued mouse moves and nothing drawn, through
// the graphics interface's DoWork and with the same platform calls made
// directly (the engine's goal: frames per second within 10 %); and the window
// procedure: a mouse move from the queue to an attached display-event handler,
// against putting the same display events straight into the handler.
#include <benchmark/benchmark.h>

#include "GraphicsWorld.h"
#include "foundation/timing/Timer.h"
#include "graphics/DisplayEvent.h"
#include "graphics/DisplayEventHandler.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/WindowSystemBase.h"

namespace {

namespace Gfx = Platform::Gfx;
using GraphicsBench::GraphicsWorld;
using GraphicsBench::World;

constexpr int kFrameBenchMoves = 100;
// The window procedure's rounds: many moves, so that queueing them outside the
// timed part costs little against the round.
constexpr int kFrameBenchRoundMoves = 1000;

// Counts the mouse moves it is given and keeps their positions in use.
class FrameBenchMoveCounter : public CoreGraphics::DisplayEventHandler {
public:
    bool PutEvent(const CoreGraphics::DisplayEvent& event) override {
        if (event.GetCode() == CoreGraphics::DisplayEvent::MouseMove) {
            ++moves;
            sum += event.GetPixelPosition().x() + event.GetNormalizedPosition().y();
        }
        return false;
    }
    long moves = 0;
    float sum = 0.0f;
};

intptr_t FrameBenchMoveLParam(int i) {
    return Gfx::MakeLParam((i * 37) % 1024, (i * 53) % 768);
}

// Queues the moves as the user's input would arrive.
void FrameBenchPostMoves(Gfx::WindowSystemBase& windows, Gfx::WindowHandle window, int count = kFrameBenchMoves) {
    for (int i = 0; i < count; ++i) {
        Gfx::Message message;
        message.window = window;
        message.message = Gfx::Msg::MouseMove;
        message.lParam = FrameBenchMoveLParam(i);
        windows.Post(message);
    }
}

Gfx::WindowSystemBase* FrameBenchWindows() {
    return dynamic_cast<Gfx::WindowSystemBase*>(&Gfx::Backend::Current().GetWindowSystem());
}

// Attaches a counter to the display device for the benchmark's lifetime.
struct FrameBenchAttached {
    GraphicsWorld& world;
    Ptr<FrameBenchMoveCounter> counter{new FrameBenchMoveCounter()};

    explicit FrameBenchAttached(GraphicsWorld& w) : world(w) {
        world.GetDisplayDevice()->AttachEventHandler(counter.Cast<CoreGraphics::DisplayEventHandler>());
    }
    ~FrameBenchAttached() {
        world.GetDisplayDevice()->RemoveEventHandler(counter.Cast<CoreGraphics::DisplayEventHandler>());
    }
};

// Reports the frame rate, or an error when moves went missing on the way.
void FrameBenchReportFrames(benchmark::State& state, long moves) {
    if (moves != kFrameBenchMoves * static_cast<long>(state.iterations())) {
        state.SkipWithError("mouse moves were lost");
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

bool FrameBenchReady(benchmark::State& state, GraphicsWorld& world) {
    if (!world.ready || FrameBenchWindows() == nullptr) {
        state.SkipWithError(world.SkipReason("no offscreen graphics device").c_str());
        return false;
    }
    return true;
}

void BM_DoWorkWith100MouseMoves(benchmark::State& state) {
    GraphicsWorld& world = World();
    if (!FrameBenchReady(state, world)) {
        return;
    }
    FrameBenchAttached attached(world);
    Gfx::WindowSystemBase& windows = *FrameBenchWindows();
    const Gfx::WindowHandle window = world.GetDisplayDevice()->GetWindowHandle();
    for (auto _ : state) {
        FrameBenchPostMoves(windows, window);
        world.graphics->DoWork();
    }
    FrameBenchReportFrames(state, attached.counter->moves);
}
BENCHMARK(BM_DoWorkWith100MouseMoves)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: the pump's platform calls with a plain window procedure, the
// clock read, and the frame's device calls with the GPU wait.
void BM_SamePlatformCallsDirectly(benchmark::State& state) {
    GraphicsWorld& world = World();
    if (!FrameBenchReady(state, world)) {
        return;
    }
    Gfx::WindowSystemBase& windows = *FrameBenchWindows();
    const Gfx::WindowHandle window = world.GetDisplayDevice()->GetWindowHandle();
    const Gfx::Accelerator altEnter{Gfx::AccelFlags::VirtKey | Gfx::AccelFlags::NoInvert | Gfx::AccelFlags::Alt,
                                    Gfx::VirtualKey::Return, 1};
    const Gfx::AcceleratorHandle accelerators = windows.CreateAcceleratorTable(&altEnter, 1);
    Gfx::Device* device = world.GetRenderDevice()->GetDirect3DDevice();
    Gfx::Ref<Gfx::Query> query;
    device->CreateQuery(Gfx::QueryType::Event, query.Out());
    Timing::Timer timer;
    timer.Start();
    long moves = 0;
    float sum = 0.0f;
    double time = 0.0;
    for (auto _ : state) {
        FrameBenchPostMoves(windows, window);
        Gfx::Message message;
        while (windows.PeekMessage(message, window, true)) {
            if (windows.TranslateAccelerator(window, accelerators, message) == 0) {
                windows.TranslateMessage(message);
                if (message.message == Gfx::Msg::MouseMove) {
                    ++moves;
                    sum += Gfx::LowWordSigned(message.lParam) + Gfx::HighWordSigned(message.lParam) / 768.0f;
                }
                windows.DefWindowProc(message.window, message.message, message.wParam, message.lParam);
            }
        }
        time += timer.GetTime();
        if (Gfx::Succeeded(device->TestCooperativeLevel())) {
            device->BeginScene();
            device->EndScene();
        }
        if (Gfx::Succeeded(device->TestCooperativeLevel())) {
            device->Present();
            query->Issue(Gfx::IssueFlags::End);
            while (query->GetData(nullptr, 0, Gfx::GetDataFlags::Flush) == Gfx::Results::False) {
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(time);
    windows.DestroyAcceleratorTable(accelerators);
    FrameBenchReportFrames(state, moves);
}
BENCHMARK(BM_SamePlatformCallsDirectly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// From the queue through the display device's window procedure to the handler;
// the moves are queued outside the timed part.
void BM_WindowProcedureMouseMoves(benchmark::State& state) {
    GraphicsWorld& world = World();
    if (!FrameBenchReady(state, world)) {
        return;
    }
    FrameBenchAttached attached(world);
    Gfx::WindowSystemBase& windows = *FrameBenchWindows();
    const Gfx::WindowHandle window = world.GetDisplayDevice()->GetWindowHandle();
    for (auto _ : state) {
        state.PauseTiming();
        FrameBenchPostMoves(windows, window, kFrameBenchRoundMoves);
        state.ResumeTiming();
        world.GetDisplayDevice()->ProcessWindowMessages();
    }
    if (attached.counter->moves != kFrameBenchRoundMoves * static_cast<long>(state.iterations())) {
        state.SkipWithError("mouse moves were lost");
    }
    state.counters["ns_per_move"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBenchRoundMoves,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_WindowProcedureMouseMoves);

// The same display events, made plainly and put straight into the handler.
void BM_DisplayEventsStraightIntoTheHandler(benchmark::State& state) {
    Ptr<FrameBenchMoveCounter> counter(new FrameBenchMoveCounter());
    for (auto _ : state) {
        for (int i = 0; i < kFrameBenchRoundMoves; ++i) {
            const intptr_t lParam = FrameBenchMoveLParam(i);
            const float x = Gfx::LowWordSigned(lParam);
            const float y = Gfx::HighWordSigned(lParam);
            CoreGraphics::DisplayEvent event(CoreGraphics::DisplayEvent::MouseMove);
            event.SetPixelPosition(Math::float2(x, y));
            event.SetNormalizedPosition(Math::float2(x / 1024.0f, y / 768.0f));
            event.SetMouseButton(CoreGraphics::DisplayEvent::kNoMouseButton);
            event.SetCursorInsideClient(true);
            counter->PutEvent(event);
        }
    }
    benchmark::DoNotOptimize(counter->sum);
    state.counters["ns_per_move"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBenchRoundMoves,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_DisplayEventsStraightIntoTheHandler);

} // namespace
