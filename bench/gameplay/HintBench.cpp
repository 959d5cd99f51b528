// The idle hint: 1,000 hint properties with no hint running, each given its
// begin-frame call through the property interface, against the same number
// of properties whose begin-frame callback is empty, in one run. Both loops
// are timed in turns on the thread's CPU clock, so other work on a shared
// machine weighs on neither side. Reports ns_per_hint, ns_per_empty and
// "ratio" (goal: within 1.2).

#include "gameplay/HintProperty.h"
#include "support/ThreadCpuClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace HintBench {

constexpr int kProperties = 1000;
constexpr int kRounds = 16;

// A begin-frame callback the compiler cannot see through.
class EmptyProperty : public Game::Property {
public:
    void OnBeginFrame() override;
};

[[gnu::noinline]] void EmptyProperty::OnBeginFrame() {
    benchmark::ClobberMemory();
}

using Clock = Bench::ThreadCpuClock;

double RunRound(const std::vector<Game::Property*>& properties) {
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < kRounds; round++) {
        for (Game::Property* property : properties) {
            property->OnBeginFrame();
        }
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

void BM_IdleHints(benchmark::State& state) {
    std::vector<Ptr<Game::Property>> owned;
    std::vector<Game::Property*> hints;
    std::vector<Game::Property*> empties;
    for (int i = 0; i < kProperties; i++) {
        owned.push_back(Ptr<Game::Property>(W2DGameFeature::HintProperty::Create()));
        hints.push_back(owned.back().Get());
        owned.push_back(Ptr<Game::Property>(new EmptyProperty()));
        empties.push_back(owned.back().Get());
    }
    double hintNs = 0.0;
    double emptyNs = 0.0;
    for (auto _ : state) {
        hintNs += RunRound(hints);
        emptyNs += RunRound(empties);
    }
    const double calls = static_cast<double>(state.iterations()) * kRounds * kProperties;
    state.counters["ns_per_hint"] = hintNs / calls;
    state.counters["ns_per_empty"] = emptyNs / calls;
    state.counters["ratio"] = emptyNs > 0.0 ? hintNs / emptyNs : 0.0;
}

BENCHMARK(BM_IdleHints);

} // namespace HintBench
