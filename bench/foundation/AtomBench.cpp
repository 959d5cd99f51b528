// String atoms against std::unordered_set<std::string>, over 10^5 texts.
// InternTwoPasses: a fresh thread interns every text twice, the second pass
// answered by the thread's own table; the standard side inserts into a fresh
// set, then looks every text up. InternCached: one pass that the thread's
// table answers, against one pass of set lookups. Pairs are named ..._Util and
// ..._Std for the ratio table of this binary (the thread-based pair is timed
// in real time, so it carries a suffix and is left out of that table). The
// first run of InternTwoPasses_Util also fills the global table.

#include "foundation/util/LocalStringAtomTable.h"
#include "foundation/util/StringAtom.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kNumTexts = 100000;

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.reserve(kNumTexts);
        char buffer[64];
        for (int i = 0; i < kNumTexts; i++) {
            // Spread the numbers so neighbours in the list are not neighbours in order.
            std::snprintf(buffer, sizeof(buffer), "textures:level%02d/item_%07d.dds", i % 37,
                          (i * 7919) % 1000003);
            t.push_back(buffer);
        }
        return t;
    }();
    return texts;
}

void BM_AtomInternTwoPasses_Util(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    for (auto _ : state) {
        // A new thread starts with an empty local table, as every engine thread does.
        std::thread worker([&] {
            Util::LocalStringAtomTable table;
            for (int pass = 0; pass < 2; pass++) {
                for (const std::string& text : texts) {
                    Util::StringAtom atom(text.c_str());
                    benchmark::DoNotOptimize(atom.Value());
                }
            }
        });
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kNumTexts);
}

void BM_AtomInternTwoPasses_Std(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    for (auto _ : state) {
        std::thread worker([&] {
            std::unordered_set<std::string> set;
            for (const std::string& text : texts) {
                benchmark::DoNotOptimize(&*set.insert(text).first);
            }
            for (const std::string& text : texts) {
                benchmark::DoNotOptimize(&*set.find(text));
            }
        });
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kNumTexts);
}

void BM_AtomInternCached_Util(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    // This thread's table (made by process setup, or here) already knows every text.
    Util::LocalStringAtomTable* ownTable = nullptr;
    if (!Util::LocalStringAtomTable::HasInstance()) {
        ownTable = new Util::LocalStringAtomTable;
    }
    for (const std::string& text : texts) {
        Util::StringAtom atom(text.c_str());
    }
    for (auto _ : state) {
        for (const std::string& text : texts) {
            Util::StringAtom atom(text.c_str());
            benchmark::DoNotOptimize(atom.Value());
        }
    }
    delete ownTable;
    state.SetItemsProcessed(state.iterations() * kNumTexts);
}

void BM_AtomInternCached_Std(benchmark::State& state) {
    const std::vector<std::string>& texts = Texts();
    const std::unordered_set<std::string> set(texts.begin(), texts.end());
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(&*set.find(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumTexts);
}

BENCHMARK(BM_AtomInternTwoPasses_Util)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AtomInternTwoPasses_Std)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AtomInternCached_Util)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomInternCached_Std)->Unit(benchmark::kMillisecond);

} // namespace
