#include "support/BenchRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void BM_Measures(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.iterations());
    }
}
BENCHMARK(BM_Measures)->Iterations(3);

// As a benchmark whose device or data is missing.
void BM_CannotRun(benchmark::State& state) {
    state.SkipWithError("no offscreen OpenGL");
}
BENCHMARK(BM_CannotRun);

// A benchmark that could not run measured nothing: its program fails, so
// `make bench` does, and says which one and why.
TEST(BenchRunTest, AProgramFailsWhenABenchmarkCouldNotRun) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{"--benchmark_filter=BM_Measures"}, 0, ""},
        {{"--benchmark_filter=BM_CannotRun"}, 1, "BM_CannotRun: no offscreen OpenGL"},
        {{"--benchmark_filter=BM_"}, 1, "1 benchmark run skipped with an error"},
        {{"--benchmark_filter=BM_Measures", "--no_such_option"}, 1, "--no_such_option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        std::vector<std::string> words = {"bench"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        const int exitCode = Bench::RunBenchmarks(static_cast<int>(words.size()), argv.data());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, c.exitCode) << printed;
        EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
    }
}

} // namespace
