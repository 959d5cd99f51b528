// Routing through a dispatcher with 64 ids spread over 8 ports, against a
// plain virtual call of the receiving port. Named ..._Util and ..._Std so the
// ratio table of this binary lists routing time over call time. The
// allocs_per_msg counter counts malloc calls made while routing.
// AsyncPortRoundTrip: send and wait for one message handled on a handler
// thread, as messages per second.

#include "foundation/messaging/AsyncPort.h"
#include "foundation/messaging/BlockingHandlerThread.h"
#include "foundation/messaging/Dispatcher.h"
#include "foundation/messaging/Handler.h"
#include "foundation/messaging/Message.h"
#include "foundation/messaging/Port.h"

#include <benchmark/benchmark.h>

#include "support/MallocCount.h"

#include <atomic>
#include <cstddef>

namespace {


} // namespace

namespace {

constexpr int kNumIds = 64;
constexpr int kNumPorts = 8;

const Messaging::Id benchIds[kNumIds];

// A message whose id is chosen per instance, so 64 ids need one class.
class BenchMessage : public Messaging::Message {
public:
    explicit BenchMessage(const Messaging::Id* id) : _id(id) {}
    const Messaging::Id* GetId() const override { return _id; }

private:
    const Messaging::Id* _id;
};

class CountingPort : public Messaging::Port {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        _count++;
        benchmark::DoNotOptimize(message.Get());
    }
    long GetCount() const { return _count; }

private:
    long _count = 0;
};

struct Setup {
    Ptr<Messaging::Dispatcher> dispatcher = Messaging::Dispatcher::Create();
    Ptr<CountingPort> ports[kNumPorts];
    Ptr<Messaging::Message> messages[kNumIds];

    Setup() {
        for (int p = 0; p < kNumPorts; p++) {
            ports[p] = new CountingPort;
            // Port p takes ids p, p + 8, p + 16...: the ids interleave in address order.
            for (int i = p; i < kNumIds; i += kNumPorts) {
                ports[p]->RegisterMessage(benchIds[i]);
            }
            dispatcher->AttachPort(ports[p]);
        }
        for (int i = 0; i < kNumIds; i++) {
            messages[i] = new BenchMessage(&benchIds[i]);
        }
    }
};

void BM_DispatcherRoute_Util(benchmark::State& state) {
    Setup setup;
    int i = 0;
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        setup.dispatcher->HandleMessage(setup.messages[i]);
        i = (i + 1) & (kNumIds - 1);
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    state.counters["allocs_per_msg"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_DispatcherRoute_Std(benchmark::State& state) {
    Setup setup;
    int i = 0;
    for (auto _ : state) {
        Messaging::Port* port = setup.ports[i % kNumPorts].Get();
        benchmark::DoNotOptimize(port);
        port->HandleMessage(setup.messages[i]);
        i = (i + 1) & (kNumIds - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DispatcherRoute_Util)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DispatcherRoute_Std)->Unit(benchmark::kNanosecond);

class TakingHandler : public Messaging::Handler {
public:
    bool HandleMessage(const Ptr<Messaging::Message>&) override { return true; }
};

void BM_AsyncPortRoundTrip(benchmark::State& state) {
    Ptr<Messaging::BlockingHandlerThread> thread = Messaging::BlockingHandlerThread::Create();
    thread->SetName("Bench HandlerThread");
    Ptr<Messaging::AsyncPort> port = Messaging::AsyncPort::Create();
    port->SetHandlerThread(thread.Cast<Messaging::HandlerThreadBase>());
    port->AttachHandler(new TakingHandler);
    port->Open();
    // One message sent again and again: its handled mark is taken back each time.
    Ptr<Messaging::Message> message = Messaging::Message::Create();
    for (auto _ : state) {
        message->SetHandled(false);
        port->SendWait(message);
    }
    port->Close();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AsyncPortRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
