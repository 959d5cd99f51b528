#pragma once

#include <benchmark/benchmark.h>

namespace Bench {

// Runs the benchmarks the command line selects and reports them on the
// display reporter (the one set below, else the library's default, which
// follows --benchmark_format). Returns 1 for an argument the library does not
// read and when any benchmark skipped with an error: a benchmark that could
// not run has measured nothing, and the program must not pass as if it had.
// The results go to standard output; what the engine itself prints there is
// debug output, dropped unless CORVANE_DEBUG_OUTPUT=1.
int RunBenchmarks(int argc, char** argv);

// A program's own display reporter, set from a static's initialiser; it must
// live to the end of the program.
bool SetDisplayReporter(benchmark::BenchmarkReporter* reporter);

} // namespace Bench
