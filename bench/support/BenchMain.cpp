/*
 * Hands the command line to the shared runner and returns its exit code.
 */
#include "support/BenchRun.h"

int main(int argc, char** argv) {
    return Bench::RunBenchmarks(argc, argv);
}
