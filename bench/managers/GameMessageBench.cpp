// A game message's whole life as a sender sees it: create, fill two short
// names, hand to a dispatcher with one port attached for its id, release;
// against the same work with a plain heap struct handed to a direct virtual
// call. Named ..._Util and ..._Std so the ratio table of this binary lists
// message time over plain time. allocs_per_msg counts malloc calls per round.

#include "foundation/messaging/Dispatcher.h"
#include "foundation/messaging/Port.h"
#include "managers/GameMessages.h"

#include <benchmark/benchmark.h>

#include "support/MallocCount.h"

#include <atomic>
#include <cstddef>

namespace {


} // namespace

namespace {

constexpr int kRounds = 1000000;

class MusicPort : public Messaging::Port {
public:
    MusicPort() { RegisterMessage(W2DGameFeature::StartMusic::MessageId); }
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        // Read in place: a Cast would take and drop a reference of its own.
        const auto* music = static_cast<const W2DGameFeature::StartMusic*>(message.Get());
        benchmark::DoNotOptimize(music->sound.AsCharPtr());
    }
};

struct PlainStartMusic {
    Util::String sound;
    Util::String secondName;
};

class PlainReceiver {
public:
    virtual ~PlainReceiver() = default;
    virtual void Receive(const PlainStartMusic* message) { benchmark::DoNotOptimize(message->sound.AsCharPtr()); }
};

void BM_GameMessageSend_Util(benchmark::State& state) {
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    dispatcher->AttachPort(Ptr<Messaging::Port>(new MusicPort));
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        // Held as the base class from the start, so the call takes no second reference.
        W2DGameFeature::StartMusic* music = W2DGameFeature::StartMusic::Create();
        Ptr<Messaging::Message> message = music;
        music->sound = "music_hall_theme";
        music->secondName = "music_hall_night";
        dispatcher->HandleMessage(message);
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    state.counters["allocs_per_msg"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_GameMessageSend_Std(benchmark::State& state) {
    PlainReceiver* receiver = new PlainReceiver;
    benchmark::DoNotOptimize(receiver);
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        PlainStartMusic* message = new PlainStartMusic;
        message->sound = "music_hall_theme";
        message->secondName = "music_hall_night";
        receiver->Receive(message);
        delete message;
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    state.counters["allocs_per_msg"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    delete receiver;
}

BENCHMARK(BM_GameMessageSend_Util)->Iterations(kRounds)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GameMessageSend_Std)->Iterations(kRounds)->Unit(benchmark::kNanosecond);

} // namespace
