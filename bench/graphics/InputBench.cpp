// The display-event hand-over: 1,000 frames, each putting a burst of 64 mouse
// moves and keys into the input server's display event handler and then
// handling them (HandlePendingEvents), against the same events appended to a
// std::vector under a std::mutex and swapped out. allocs_per_frame counts
// malloc calls after the first frame (goal 0); the ratio of the two times is
// the hand-over's cost per event over the raw queue's.
// Key names: Input::Key::FromString over all 136 names against a
// std::map<std::string, int> lookup (goal: at most 1.5 times the map).

#include "graphics/display/Win32InputDisplayEventHandler.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Key.h"
#include "platform/gfx/fake/FakeBackend.h"

#include <benchmark/benchmark.h>

#include "support/MallocCount.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kInputBenchBurst = 64;
constexpr int kInputBenchFrames = 1000;

// The burst of one frame: mouse moves and key presses and releases, mixed.
CoreGraphics::DisplayEvent InputBenchEvent(int i) {
    using CoreGraphics::DisplayEvent;
    switch (i % 4) {
        case 0: return DisplayEvent(DisplayEvent::KeyDown, static_cast<uint32_t>(110 + i % 26));
        case 1: return DisplayEvent(DisplayEvent::KeyUp, static_cast<uint32_t>(110 + (i - 1) % 26));
        default: {
            DisplayEvent move(DisplayEvent::MouseMove);
            move.SetPixelPosition(Math::float2(static_cast<float>(i * 7 % 1024), static_cast<float>(i * 5 % 768)));
            return move;
        }
    }
}

// The handler with its queue handed over through the server, as each frame does.
class InputBenchHandler : public Win32::Win32InputDisplayEventHandler {};

void BM_DisplayEventHandOver_Util(benchmark::State& state) {
    Platform::Gfx::FakeBackend backend;
    Platform::Gfx::ScopedBackend installed(backend);
    Ptr<Input::InputServer> server = Input::InputServer::Create();
    server->Open();
    Ptr<InputBenchHandler> handler = new InputBenchHandler();
    CoreGraphics::DisplayEvent events[kInputBenchBurst];
    for (int i = 0; i < kInputBenchBurst; i++) {
        events[i] = InputBenchEvent(i);
    }
    auto frame = [&] {
        server->BeginFrame();
        for (const CoreGraphics::DisplayEvent& event : events) {
            handler->PutEvent(event);
        }
        handler->HandlePendingEvents();
        server->EndFrame();
    };
    frame();  // the first frame grows the queues
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        frame();
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.counters["time_per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * kInputBenchBurst),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kInputBenchBurst);
    server->Close();
}

void BM_DisplayEventHandOver_Std(benchmark::State& state) {
    std::mutex lock;
    std::vector<CoreGraphics::DisplayEvent> queue;
    std::vector<CoreGraphics::DisplayEvent> work;
    CoreGraphics::DisplayEvent events[kInputBenchBurst];
    for (int i = 0; i < kInputBenchBurst; i++) {
        events[i] = InputBenchEvent(i);
    }
    float sum = 0.0f;
    for (auto _ : state) {
        for (const CoreGraphics::DisplayEvent& event : events) {
            std::lock_guard<std::mutex> guard(lock);
            queue.push_back(event);
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            work.swap(queue);
            queue.clear();
        }
        for (const CoreGraphics::DisplayEvent& event : work) {
            sum += event.GetPixelPosition().x() + static_cast<float>(event.GetKeyCode());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["time_per_event"] = benchmark::Counter(static_cast<double>(state.iterations() * kInputBenchBurst),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kInputBenchBurst);
}

BENCHMARK(BM_DisplayEventHandOver_Util)->Iterations(kInputBenchFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayEventHandOver_Std)->Iterations(kInputBenchFrames)->Unit(benchmark::kMicrosecond);

void BM_KeyFromString_Util(benchmark::State& state) {
    std::vector<Util::String> names;
    for (int code = 0; code < Input::Key::kNumKeys; code++) {
        names.emplace_back(Input::Key::ToString(code));
    }
    Input::Key::FromString(names[0]);  // builds the table
    for (auto _ : state) {
        int sum = 0;
        for (const Util::String& name : names) {
            sum += Input::Key::FromString(name);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Input::Key::kNumKeys);
}

void BM_KeyFromString_Std(benchmark::State& state) {
    std::vector<std::string> names;
    std::map<std::string, int> table;
    for (int code = 0; code < Input::Key::kNumKeys; code++) {
        names.emplace_back(Input::Key::ToString(code));
        table.emplace(names.back(), code);
    }
    for (auto _ : state) {
        int sum = 0;
        for (const std::string& name : names) {
            sum += table.find(name)->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Input::Key::kNumKeys);
}

BENCHMARK(BM_KeyFromString_Util)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_KeyFromString_Std)->Unit(benchmark::kNanosecond);

} // namespace
