// The game server's frame: 7 feature units of 10 managers each with empty
// hooks, the three passes of one frame per iteration (210 manager calls).
// "per_call" is the time of one manager call; the ..._PlainLoop run makes the
// same 210 virtual calls from a flat array, and the ratio of the two is the
// cost of the server's and units' forwarding. "allocs_per_frame" counts the
// malloc calls made during the frames.

#include "game/FeatureUnit.h"
#include "game/GameServer.h"
#include "support/MallocCount.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace {

constexpr int kUnits = 7;
constexpr int kManagersPerUnit = 10;
constexpr int kCallsPerFrame = 3 * kUnits * kManagersPerUnit;

// Hooks the compiler cannot see through.
class BenchManager : public Game::Manager {
public:
    void OnBeginFrame() override;
    void OnFrame() override;
    void OnEndFrame() override;
};

[[gnu::noinline]] void BenchManager::OnBeginFrame() { benchmark::ClobberMemory(); }
[[gnu::noinline]] void BenchManager::OnFrame() { benchmark::ClobberMemory(); }
[[gnu::noinline]] void BenchManager::OnEndFrame() { benchmark::ClobberMemory(); }

struct Setup {
    Ptr<Game::GameServer> server = Game::GameServer::Create();
    std::vector<Ptr<Game::Manager>> managers;

    Setup() {
        server->Open();
        for (int u = 0; u < kUnits; u++) {
            Ptr<FeatureUnit> unit = FeatureUnit::Create();
            server->AttachGameFeature(unit);
            for (int m = 0; m < kManagersPerUnit; m++) {
                Ptr<Game::Manager> manager = new BenchManager();
                unit->AttachManager(manager);
                managers.push_back(manager);
            }
        }
    }
    ~Setup() { server->Close(); }
};

void Report(benchmark::State& state, long mallocs) {
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCallsPerFrame,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(state.iterations());
}

void BM_GameServerFrame(benchmark::State& state) {
    Setup setup;
    const long before = Bench::MallocCalls();
    for (auto _ : state) {
        setup.server->OnFrame();
    }
    Report(state, Bench::MallocCalls() - before);
}

void BM_GameServerFrame_PlainLoop(benchmark::State& state) {
    Setup setup;
    std::vector<Game::Manager*> flat;
    for (const Ptr<Game::Manager>& manager : setup.managers) {
        flat.push_back(manager.Get());
    }
    const long before = Bench::MallocCalls();
    for (auto _ : state) {
        for (Game::Manager* manager : flat) {
            manager->OnBeginFrame();
        }
        for (Game::Manager* manager : flat) {
            manager->OnFrame();
        }
        for (Game::Manager* manager : flat) {
            manager->OnEndFrame();
        }
    }
    Report(state, Bench::MallocCalls() - before);
}

BENCHMARK(BM_GameServerFrame);
BENCHMARK(BM_GameServerFrame_PlainLoop);

} // namespace
