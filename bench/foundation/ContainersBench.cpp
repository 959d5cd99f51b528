// Our string, array and dictionary against the standard library's, in one run.
// Each comparison is a pair of benchmarks named ..._Util and ..._Std; after the
// run a table lists the time of ours divided by theirs (below 1: ours is faster),
// from the medians when the run has repetitions.

#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kKeyCount = 100000;
constexpr int kAppendCount = 1000000;
constexpr int kRandomInsertCount = 10000;

const char* const kShortText = "short text";
const char* const kLongText = "a longer text that needs a buffer of its own on the heap, 70 chars";

// The same keys, in a fixed shuffled order, for both sides.
const std::vector<std::string>& StdKeys() {
    // Built on the first call and shared afterwards. The benchmarks fetch the list before their
    // loops, so building it is not timed.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        k.reserve(kKeyCount);
        for (int i = 0; i < kKeyCount; i++) {
            char buffer[32];
            // 1000003 is prime and larger than kKeyCount, so no two keys are equal. Index 127
            // gives 1005713 % 1000003 = 5710, hence "key_0005710". The largest product, 99999 *
            // 7919, still fits a 32-bit int, and the zero padding makes text order equal number
            // order.
            std::snprintf(buffer, sizeof(buffer), "key_%07d", i * 7919 % 1000003);
            k.emplace_back(buffer);
        }
        // The fixed seed repeats the same order from run to run, so results can be compared.
        std::shuffle(k.begin(), k.end(), std::mt19937(42));
        return k;
    }();
    return keys;
}

// Converted from StdKeys one by one, so index i means the same text on both sides.
const std::vector<Util::String>& UtilKeys() {
    static const std::vector<Util::String> keys = [] {
        std::vector<Util::String> k;
        for (const std::string& s : StdKeys()) {
            k.emplace_back(s.c_str());
        }
        return k;
    }();
    return keys;
}

// --- String -----------------------------------------------------------------

void BM_StringAssignShort_Util(benchmark::State& state) {
    // The string outlives the loop, so this measures assigning over an existing value. The
    // long-text pair below constructs and destroys a string on each iteration instead.
    Util::String s;
    for (auto _ : state) {
        s = kShortText;
        benchmark::DoNotOptimize(s.AsCharPtr());
    }
}
void BM_StringAssignShort_Std(benchmark::State& state) {
    std::string s;
    for (auto _ : state) {
        s = kShortText;
        benchmark::DoNotOptimize(s.data());
    }
}

void BM_StringAssignLong_Util(benchmark::State& state) {
    for (auto _ : state) {
        Util::String s(kLongText);
        benchmark::DoNotOptimize(s.AsCharPtr());
    }
}
void BM_StringAssignLong_Std(benchmark::State& state) {
    for (auto _ : state) {
        std::string s(kLongText);
        benchmark::DoNotOptimize(s.data());
    }
}

void BM_StringAppendLoop_Util(benchmark::State& state) {
    for (auto _ : state) {
        Util::String s;
        // Reaches 3000 characters from an empty string with nothing reserved, so the cost of
        // growing is part of the result.
        for (int i = 0; i < 1000; i++) {
            s.Append("abc");
        }
        benchmark::DoNotOptimize(s.AsCharPtr());
    }
}
void BM_StringAppendLoop_Std(benchmark::State& state) {
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < 1000; i++) {
            s.append("abc");
        }
        benchmark::DoNotOptimize(s.data());
    }
}

void BM_StringFormat_Util(benchmark::State& state) {
    Util::String s;
    int i = 0;
    for (auto _ : state) {
        // The counter changes the text on each iteration, starting with "export:0/0.500000".
        s.Format("%s:%d/%.6f", "export", i++, 0.5f);
        benchmark::DoNotOptimize(s.AsCharPtr());
    }
}
void BM_StringFormat_Std(benchmark::State& state) {
    std::string s;
    int i = 0;
    for (auto _ : state) {
        // The standard side formats into a stack buffer and then copies the result into the
        // string, so both steps are timed.
        char buffer[4096];
        std::snprintf(buffer, sizeof(buffer), "%s:%d/%.6f", "export", i++, 0.5);
        s = buffer;
        benchmark::DoNotOptimize(s.data());
    }
}

void BM_StringHashCode_Util(benchmark::State& state) {
    const std::vector<Util::String>& keys = UtilKeys();
    for (auto _ : state) {
        unsigned sum = 0;
        for (const Util::String& key : keys) {
            // Summed as unsigned because the total of 100,000 hash codes may wrap, which would be
            // undefined for a signed int.
            sum += static_cast<unsigned>(key.HashCode());
        }
        benchmark::DoNotOptimize(sum);
    }
}
void BM_StringHashCode_Std(benchmark::State& state) {
    const std::vector<std::string>& keys = StdKeys();
    std::hash<std::string> hash;
    for (auto _ : state) {
        size_t sum = 0;
        for (const std::string& key : keys) {
            sum += hash(key);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// --- Array ------------------------------------------------------------------

void BM_ArrayAppendInts_Util(benchmark::State& state) {
    for (auto _ : state) {
        // A new array for each iteration with no reserved capacity, so regrowth and the final
        // release are timed on both sides.
        Util::Array<int> array;
        for (int i = 0; i < kAppendCount; i++) {
            array.Append(i);
        }
        benchmark::DoNotOptimize(array.begin());
    }
}
void BM_ArrayAppendInts_Std(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> array;
        for (int i = 0; i < kAppendCount; i++) {
            array.push_back(i);
        }
        benchmark::DoNotOptimize(array.data());
    }
}

// --- Dictionary -------------------------------------------------------------

// Keys arriving in ascending order, as rows read from a sorted table.
void BM_DictionaryInsertAscending_Util(benchmark::State& state) {
    // Sorts a copy, since the shared list is const and the other benchmarks need it shuffled. Copy
    // and sort happen before the timed loop.
    std::vector<Util::String> keys = UtilKeys();
    std::sort(keys.begin(), keys.end(), [](const Util::String& a, const Util::String& b) { return a < b; });
    for (auto _ : state) {
        Util::Dictionary<Util::String, int> dictionary;
        for (int i = 0; i < kKeyCount; i++) {
            dictionary.Add(keys[i], i);
        }
        benchmark::DoNotOptimize(dictionary.Size());
    }
}
void BM_DictionaryInsertAscending_Std(benchmark::State& state) {
    std::vector<std::string> keys = StdKeys();
    std::sort(keys.begin(), keys.end());
    for (auto _ : state) {
        std::map<std::string, int> dictionary;
        for (int i = 0; i < kKeyCount; i++) {
            dictionary.emplace(keys[i], i);
        }
        benchmark::DoNotOptimize(dictionary.size());
    }
}

// Keys in shuffled order through the bulk add (one sort at the end).
void BM_DictionaryInsertBulk_Util(benchmark::State& state) {
    const std::vector<Util::String>& keys = UtilKeys();
    for (auto _ : state) {
        Util::Dictionary<Util::String, int> dictionary;
        // The Add calls up to EndBulkAdd belong to one bulk section, which is closed inside the
        // loop so that its sort is timed as well.
        dictionary.BeginBulkAdd();
        for (int i = 0; i < kKeyCount; i++) {
            dictionary.Add(keys[i], i);
        }
        dictionary.EndBulkAdd();
        benchmark::DoNotOptimize(dictionary.Size());
    }
}
// std::map has no bulk mode, so the same shuffled keys go in one at a time.
void BM_DictionaryInsertBulk_Std(benchmark::State& state) {
    const std::vector<std::string>& keys = StdKeys();
    for (auto _ : state) {
        std::map<std::string, int> dictionary;
        for (int i = 0; i < kKeyCount; i++) {
            dictionary.emplace(keys[i], i);
        }
        benchmark::DoNotOptimize(dictionary.size());
    }
}

// Keys in shuffled order, one sorted insert each: a sorted array moves half
// its pairs per insert, so this runs on fewer keys.
void BM_DictionaryInsertRandom10k_Util(benchmark::State& state) {
    const std::vector<Util::String>& keys = UtilKeys();
    for (auto _ : state) {
        Util::Dictionary<Util::String, int> dictionary;
        // Takes the first 10,000 of the shuffled keys, the same ones as the standard side.
        for (int i = 0; i < kRandomInsertCount; i++) {
            dictionary.Add(keys[i], i);
        }
        benchmark::DoNotOptimize(dictionary.Size());
    }
}
void BM_DictionaryInsertRandom10k_Std(benchmark::State& state) {
    const std::vector<std::string>& keys = StdKeys();
    for (auto _ : state) {
        std::map<std::string, int> dictionary;
        for (int i = 0; i < kRandomInsertCount; i++) {
            dictionary.emplace(keys[i], i);
        }
        benchmark::DoNotOptimize(dictionary.size());
    }
}

void BM_DictionaryFind_Util(benchmark::State& state) {
    const std::vector<Util::String>& keys = UtilKeys();
    Util::Dictionary<Util::String, int> dictionary;
    // Filled once before the loop, so only lookups are timed.
    dictionary.BeginBulkAdd();
    for (int i = 0; i < kKeyCount; i++) {
        dictionary.Add(keys[i], i);
    }
    dictionary.EndBulkAdd();
    for (auto _ : state) {
        // Each key is found, so the sum of the values 0 to 99999 is 4,999,950,000, too large for a
        // 32-bit int.
        long sum = 0;
        for (const Util::String& key : keys) {
            sum += dictionary[key];
        }
        benchmark::DoNotOptimize(sum);
    }
}
void BM_DictionaryFind_Std(benchmark::State& state) {
    const std::vector<std::string>& keys = StdKeys();
    std::map<std::string, int> dictionary;
    for (int i = 0; i < kKeyCount; i++) {
        dictionary.emplace(keys[i], i);
    }
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& key : keys) {
            // The result of find is used without a check because every key was inserted above.
            sum += dictionary.find(key)->second;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Registers both halves with one unit, which the ratio depends on, as the stored times are
// expressed in each run's unit. The last line has no semicolon because the use supplies it.
#define CORVANE_PAIR(name, unit)                    \
    BENCHMARK(BM_##name##_Util)->Unit(unit);        \
    BENCHMARK(BM_##name##_Std)->Unit(unit)

CORVANE_PAIR(StringAssignShort, benchmark::kNanosecond);
CORVANE_PAIR(StringAssignLong, benchmark::kNanosecond);
CORVANE_PAIR(StringAppendLoop, benchmark::kMicrosecond);
CORVANE_PAIR(StringFormat, benchmark::kNanosecond);
CORVANE_PAIR(StringHashCode, benchmark::kMicrosecond);
CORVANE_PAIR(ArrayAppendInts, benchmark::kMicrosecond);
CORVANE_PAIR(DictionaryInsertAscending, benchmark::kMillisecond);
CORVANE_PAIR(DictionaryInsertBulk, benchmark::kMillisecond);
CORVANE_PAIR(DictionaryInsertRandom10k, benchmark::kMillisecond);
CORVANE_PAIR(DictionaryFind, benchmark::kMillisecond);

// Prints the usual console table, then the ratio of every _Util/_Std pair.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Collects one time per benchmark name for Finalize, then passes the runs on to the console
    // table. Failed runs leave no time behind, so their pair may be missing from the ratios.
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the pair; without, the one run.
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // run_name leaves out the aggregate's suffix, so a median and the repetitions it comes
            // from share one key.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // Overwrites any time kept from a single repetition, and the flag stops later
                // plain runs from replacing it.
                _times[name] = run.GetAdjustedRealTime();
                _fromMedian[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !_fromMedian[name]) {
                _times[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Runs after the last benchmark, when both halves of a pair have been seen. The map is ordered
    // by name, so the rows come out alphabetically and not in the order of the runs.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        char line[128];
        std::snprintf(line, sizeof(line), "\n%-32s %12s\n", "Util / std (real time)", "ratio");
        out << line;
        for (const auto& [name, utilTime] : _times) {
            const std::string suffix = "_Util";
            // The length test comes first because the sizes are unsigned: a name shorter than the
            // suffix would make the subtraction wrap.
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
                continue;
            }
            std::string stem = name.substr(0, name.size() - suffix.size());
            // A local variable called std does not disturb std::snprintf below, since a name
            // before :: is looked up only among namespaces, types and templates. If a filter left
            // out the partner, or its time is zero, no row is printed.
            auto std = _times.find(stem + "_Std");
            if (std != _times.end() && std->second > 0.0) {
                // substr(3) cuts the "BM_" prefix, so BM_StringFormat_Util is listed as
                // StringFormat; 50 ns against 40 ns prints 1.25. It relies on the names starting
                // with that prefix.
                std::snprintf(line, sizeof(line), "%-32s %12.2f\n", stem.substr(3).c_str(), utilTime / std->second);
                out << line;
            }
        }
    }

private:
    std::map<std::string, double> _times;
    // Looking up an unseen name through operator[] adds it as false, which reads as no median yet.
    std::map<std::string, bool> _fromMedian;
};

// The program's display reporter; the shared main runs the benchmarks.
RatioReporter ratioReporter;
// The variable exists only for its initializer, which hands over the reporter during static
// initialization. It has to stay below ratioReporter, since objects of one file are initialized
// from top to bottom.
[[maybe_unused]] const bool ratioReporterSet = Bench::SetDisplayReporter(&ratioReporter);

} // namespace
