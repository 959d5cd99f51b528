// One frame of the UI draw list as the proxy drives it: a CoreUI::UpdateUIElement
// with U changed records, then a CoreUI::RenderUIElements with all N known
// records, both through the CoreUI graphics handler. The update finds each
// record by a linear walk and the render message checks every record's id and
// rebuilds the draw order, a full copy. The baseline copies the same N records
// into a preallocated array. Each run reports us_per_frame, allocs_per_frame
// and ratio_to_copy (frame time over baseline time, measured in the same run).

#include "coreui/CoreUIGraphicsHandler.h"
#include "coreui/CoreUIRenderer.h"
#include "ui/RenderUIElements.h"
#include "ui/UpdateUIElement.h"

#include <benchmark/benchmark.h>

#include "support/MallocCount.h"

#include <chrono>
#include <vector>

namespace {

using DrawListBenchClock = std::chrono::steady_clock;

UIElementRenderData DrawListBenchRecord(uint32_t id, float red) {
    UIElementRenderData record;
    record.elementId = id;
    record.ownerThreadId = 1;
    record.layer = 1000100 + static_cast<int32_t>(id % 64);
    record.color = Math::float4(red, 1.0f, 1.0f, 1.0f);
    return record;
}

double DrawListBenchCopySeconds(const UIElementDrawRecord& record, int n, long rounds) {
    const std::vector<UIElementDrawRecord> source(static_cast<size_t>(n), record);
    std::vector<UIElementDrawRecord> target(static_cast<size_t>(n));
    const DrawListBenchClock::time_point start = DrawListBenchClock::now();
    for (long round = 0; round < rounds; ++round) {
        for (int i = 0; i < n; ++i) {
            target[static_cast<size_t>(i)] = source[static_cast<size_t>(i)];
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(DrawListBenchClock::now() - start).count() / static_cast<double>(rounds);
}

void BM_DrawListFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int updated = static_cast<int>(state.range(1));
    Ptr<CoreUI::CoreUIRenderer> renderer = CoreUI::CoreUIRenderer::Create();
    Ptr<CoreUIGraphicsHandler> handler = CoreUIGraphicsHandler::Create();

    Ptr<CoreUI::RenderUIElements> render = CoreUI::RenderUIElements::Create();
    for (int id = 0; id < n; ++id) {
        render->GetElements().Append(DrawListBenchRecord(static_cast<uint32_t>(id), 0.0f));
    }
    const Ptr<Messaging::Message> renderMessage(render.Get());
    handler->HandleMessage(renderMessage);
    // The updated records are spread over the list, as a frame's changes are.
    Ptr<CoreUI::UpdateUIElement> update = CoreUI::UpdateUIElement::Create();
    for (int k = 0; k < updated; ++k) {
        update->GetElements().Append(DrawListBenchRecord(static_cast<uint32_t>((k * 7919) % n), 0.5f));
    }
    const Ptr<Messaging::Message> updateMessage(update.Get());

    const long mallocsBefore = Bench::MallocCalls();
    const DrawListBenchClock::time_point start = DrawListBenchClock::now();
    for (auto _ : state) {
        handler->HandleMessage(updateMessage);
        handler->HandleMessage(renderMessage);
    }
    const double frameSeconds = std::chrono::duration<double>(DrawListBenchClock::now() - start).count() /
                                static_cast<double>(state.iterations());
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    const double copySeconds = DrawListBenchCopySeconds(renderer->GetDrawOrder()[0], n, state.iterations());
    state.counters["us_per_frame"] = frameSeconds * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.counters["copy_us"] = copySeconds * 1e6;
    state.counters["ratio_to_copy"] = frameSeconds / copySeconds;
}

BENCHMARK(BM_DrawListFrame)
    ->Args({1000, 10})
    ->Args({1000, 50})
    ->Args({2000, 10})
    ->Args({2000, 50})
    ->Unit(benchmark::kMicrosecond);

} // namespace
