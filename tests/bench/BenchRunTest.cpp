#include "support/BenchRun.h"

#include "platform/EnvScope.h"

#include <gtest/gtest.h>

#include <cstdio>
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

// As a benchmark of a layout or a level, whose engine says each step it takes.
void BM_Chatters(benchmark::State& state) {
    for (auto _ : state) {
        std::fputs("Create UI Element: Element\n", stdout);
    }
}
BENCHMARK(BM_Chatters)->Iterations(3);

// A program runs the benchmarks with the arguments given, as its main does.
int RunBenchmarksWith(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "bench");
    std::vector<char*> argv;
    for (std::string& word : arguments) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return Bench::RunBenchmarks(static_cast<int>(arguments.size()), argv.data());
}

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
        testing::internal::CaptureStderr();
        const int exitCode = RunBenchmarksWith(c.arguments);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, c.exitCode) << printed;
        EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
    }
}

// The engine's own lines went to standard output among the results: a
// hundred thousand of them in `make bench`. They are debug output, printed
// with CORVANE_DEBUG_OUTPUT=1 only; the results are printed either way, and
// standard output is back where it was once the benchmarks have run.
TEST(BenchRunTest, TheEnginesLinesArePrintedOnlyAsDebugOutput) {
    struct Case {
        const char* debugOutput;
        bool engineLines;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.debugOutput != nullptr ? c.debugOutput : "unset");
        PlatformTest::EnvScope debug("CORVANE_DEBUG_OUTPUT", c.debugOutput);
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunBenchmarksWith({"--benchmark_filter=BM_Chatters"}), 0);
        std::fputs("after the run\n", stdout);
        std::fflush(stdout);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("BM_Chatters"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Create UI Element") != std::string::npos, c.engineLines) << printed;
        EXPECT_NE(printed.find("after the run"), std::string::npos) << printed;
    }
}

} // namespace
