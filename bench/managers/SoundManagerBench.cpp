// The sound manager's frame: N effect requests, then the frame's flush.
// BM_SoundFrame/N for 1, 10 and 50 requests: us_per_frame, handovers_per_frame
// (batches handed to the audio thread per frame; goal exactly 1, none while
// the requests are queued), allocs_per_frame and allocs_per_request (goal:
// the allocations grow with the requests only: one message per request plus
// the frame's fresh batch, the same for every N).

#include "foundation/core/CoreServer.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundSystem.h"
#include "render/coreaudio/Win32AudioInterface.h"

#include <benchmark/benchmark.h>

#include "support/MallocCount.h"

#include <vector>

namespace {

void BM_SoundFrame(benchmark::State& state) {
    const int requests = static_cast<int>(state.range(0));
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Platform::Audio::RecordingSoundSystem soundSystem;
    Platform::Audio::SoundSystem::SetCurrent(&soundSystem);
    Ptr<Audio::Win32AudioInterface> audio = Audio::Win32AudioInterface::Create();
    audio->Open();
    Ptr<SoundManager> sounds = SoundManager::Create();
    sounds->OnActivate();
    std::vector<Ptr<Messaging::Message>> messages;
    for (int i = 0; i < requests; ++i) {
        Ptr<W2DGameFeature::StartEffect> effect = W2DGameFeature::StartEffect::Create();
        effect->sound = i % 2 == 0 ? "click_button" : "item_found";
        messages.push_back(effect.Cast<Messaging::Message>());
    }
    long handovers = 0;
    long early = 0;
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        const Messaging::BatchMessage* batch = audio->GetBatch().Get();
        for (const Ptr<Messaging::Message>& message : messages) {
            sounds->HandleMessage(message);
        }
        early += audio->GetBatch().Get() != batch ? 1 : 0;
        sounds->OnFrame();
        handovers += audio->GetBatch().Get() != batch ? 1 : 0;
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["handovers_per_frame"] = static_cast<double>(handovers - early) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(mallocs) / frames;
    state.counters["allocs_per_request"] = static_cast<double>(mallocs) / frames / requests;
    sounds->OnDeactivate();
    audio->Close();
    Platform::Audio::SoundSystem::SetCurrent(nullptr);
}
BENCHMARK(BM_SoundFrame)->Arg(1)->Arg(10)->Arg(50)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
