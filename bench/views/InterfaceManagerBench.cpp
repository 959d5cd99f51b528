// One message that no screen claims, handed to the interface manager, which
// passes it to its ten screens in type order; against a raw loop of ten
// virtual calls. Named ..._Util and ..._Std so the ratio table of this binary
// lists manager time over plain time. allocs_per_msg counts malloc calls per
// message.

#include "managers/GameMessages.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include "support/MallocCount.h"

namespace {

constexpr int32_t kScreenTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 18, 29};

// A screen without a layout that looks at the message and leaves it.
class IdleScreen : public ViewContainer {
public:
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        benchmark::DoNotOptimize(message->CheckId(W2DGameFeature::SetMap::MessageId));
    }
};

class TenScreenManager : public InterfaceManagerBase {
public:
    void CreateViews() override {
        for (int32_t type : kScreenTypes) {
            AddView(type, new IdleScreen);
        }
    }
};

void BM_InterfaceManagerMessage_Util(benchmark::State& state) {
    Ptr<InterfaceManagerBase> manager(new TenScreenManager);
    manager->OnActivate();
    const Ptr<Messaging::Message> message = W2DGameFeature::SetTask::Create();
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        manager->HandleMessage(message);
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    state.counters["allocs_per_msg"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    manager->OnDeactivate();
}

class PlainScreen {
public:
    virtual ~PlainScreen() = default;
    virtual void Receive(const Messaging::Message* message) {
        benchmark::DoNotOptimize(message->CheckId(W2DGameFeature::SetMap::MessageId));
    }
};

void BM_InterfaceManagerMessage_Std(benchmark::State& state) {
    PlainScreen* screens[10];
    for (PlainScreen*& screen : screens) {
        screen = new PlainScreen;
    }
    benchmark::DoNotOptimize(screens);
    const Ptr<Messaging::Message> message = W2DGameFeature::SetTask::Create();
    const long mallocsBefore = Bench::MallocCalls();
    for (auto _ : state) {
        for (PlainScreen* screen : screens) {
            screen->Receive(message.Get());
        }
    }
    const long mallocs = Bench::MallocCalls() - mallocsBefore;
    state.counters["allocs_per_msg"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    for (PlainScreen* screen : screens) {
        delete screen;
    }
}

BENCHMARK(BM_InterfaceManagerMessage_Util);
BENCHMARK(BM_InterfaceManagerMessage_Std);

} // namespace
