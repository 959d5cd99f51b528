// One UI frame of the renderer proxy: 10 known elements get a new record,
// then Flush sends the updates and the whole known list to a graphics side
// that drops the messages. The baseline copies the same N records once into a
// preallocated array. Each run reports us_per_frame, allocs_per_frame and
// ratio_to_copy (flush time over baseline time, measured in the same run).

#include "foundation/messaging/Message.h"
#include "foundation/threading/Thread.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/UIRendererSeams.h"
#include "ui/UIRenderer.h"

#include <benchmark/benchmark.h>

#include "support/DrawingProbe.h"
#include "support/MallocCount.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstddef>
#include <vector>

namespace {


} // namespace

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kUpdatedPerFrame = 10;

void UIRendererBenchQuad(UIRenderer& renderer, uint32_t id, float red) {
    const Math::float2 uvs[4] = {Math::float2(0, 0), Math::float2(0, 1), Math::float2(1, 1), Math::float2(1, 0)};
    const Math::float4 points[4] = {Math::float4(-1, 1, 0, 1), Math::float4(-1, -1, 0, 1),
                                    Math::float4(1, -1, 0, 1), Math::float4(1, 1, 0, 1)};
    renderer.UpdateElement(id, uvs, points, 1000100 + static_cast<int32_t>(id), Math::float4(red, 1, 1, 1),
                           "ui/playscreen", 0, 0.0f);
}

// Seconds per copy of n records into a preallocated array, over the given rounds.
double UIRendererBenchCopySeconds(const UIElementRenderData& record, int n, long rounds) {
    const std::vector<UIElementRenderData> source(static_cast<size_t>(n), record);
    std::vector<UIElementRenderData> target(static_cast<size_t>(n));
    const Clock::time_point start = Clock::now();
    for (long round = 0; round < rounds; ++round) {
        for (int i = 0; i < n; ++i) {
            target[static_cast<size_t>(i)] = source[static_cast<size_t>(i)];
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(rounds);
}

void BM_UIRendererFlush(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The graphics side opens a device although it drops the messages: on
    // SDL's offscreen driver unless one is chosen (the probe chooses it), so
    // a machine without a display runs it too.
    if (!BenchSupport::CanRun(state, BenchSupport::ProbeDisplay())) {
        return;
    }
    Ptr<Graphics::GraphicsInterface> graphics = Graphics::GraphicsInterface::Create();
    graphics->Open();
    Graphics::UIRenderer().handleMessage = [](const Ptr<Messaging::Message>&) { return true; };
    Ptr<UIRenderer> renderer = UIRenderer::Create();
    for (int id = 0; id < n; ++id) {
        UIRendererBenchQuad(*renderer, static_cast<uint32_t>(id), 0.0f);
    }
    renderer->Flush();

    float red = 0.0f;
    int next = 0;
    const long mallocsBefore = Bench::MallocCalls();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        red += 0.001f;
        for (int k = 0; k < kUpdatedPerFrame; ++k) {
            UIRendererBenchQuad(*renderer, static_cast<uint32_t>(next), red);
            next = (next + 7) % n;
        }
        renderer->Flush();
    }
    const double frameSeconds =
        std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    const double copySeconds = UIRendererBenchCopySeconds(renderer->GetKnown().ValueAtIndex(0), n,
                                                          state.iterations());
    state.counters["us_per_frame"] = frameSeconds * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.counters["copy_us"] = copySeconds * 1e6;
    state.counters["ratio_to_copy"] = frameSeconds / copySeconds;

    Graphics::UIRenderer().handleMessage = nullptr;
    renderer = nullptr;
    graphics->Close();
}

BENCHMARK(BM_UIRendererFlush)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
