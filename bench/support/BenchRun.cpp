#include "support/BenchRun.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace Bench {

namespace {

// Constant-initialised, so a static's initialiser in any file may set it.
benchmark::BenchmarkReporter* ownDisplayReporter = nullptr;

// Passes everything on to the display reporter and keeps the runs that
// skipped with an error.
class ErrorCountingReporter : public benchmark::BenchmarkReporter {
public:
    explicit ErrorCountingReporter(benchmark::BenchmarkReporter& display) : _display(display) {}

    bool ReportContext(const Context& context) override { return _display.ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                _failures.push_back(run.benchmark_name() + ": " + run.error_message);
            }
        }
        _display.ReportRuns(runs);
    }

    void Finalize() override { _display.Finalize(); }

    const std::vector<std::string>& Failures() const { return _failures; }

private:
    benchmark::BenchmarkReporter& _display;
    std::vector<std::string> _failures;
};

// The engine reports its steps on standard output through its console (each
// element a layout makes, each step of a level's load): a hundred thousand
// lines in a run, among the results. In a benchmark they are debug output,
// shown with CORVANE_DEBUG_OUTPUT=1 as the game's debug output is; otherwise
// standard output goes nowhere while the benchmarks run, and the results go
// where it went.
class ResultsOutput {
public:
    ResultsOutput() {
        const char* wanted = std::getenv("CORVANE_DEBUG_OUTPUT");
        if (wanted != nullptr && std::strcmp(wanted, "1") == 0) {
            return;
        }
        std::fflush(stdout);
        const int results = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (results < 0 || nothing < 0 || dup2(nothing, STDOUT_FILENO) < 0) {
            // Nothing moved, or standard output is kept: the lines stay with the results.
            if (results >= 0) {
                close(results);
            }
            if (nothing >= 0) {
                close(nothing);
            }
            return;
        }
        close(nothing);
        _results = results;
        _buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(results, std::ios::out);
        _stream = std::make_unique<std::ostream>(_buffer.get());
    }
    // Standard output is back where it was; the buffer closes its copy.
    ~ResultsOutput() {
        if (!_stream) {
            return;
        }
        _stream->flush();
        std::fflush(stdout);
        dup2(_results, STDOUT_FILENO);
    }
    ResultsOutput(const ResultsOutput&) = delete;
    ResultsOutput& operator=(const ResultsOutput&) = delete;

    std::ostream& Stream() { return _stream ? *_stream : std::cout; }

private:
    int _results = -1;
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> _buffer;
    std::unique_ptr<std::ostream> _stream;
};

} // namespace

bool SetDisplayReporter(benchmark::BenchmarkReporter* reporter) {
    ownDisplayReporter = reporter;
    return true;
}

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::BenchmarkReporter& display =
        ownDisplayReporter != nullptr ? *ownDisplayReporter : *benchmark::CreateDefaultDisplayReporter();
    ResultsOutput results;
    display.SetOutputStream(&results.Stream());
    ErrorCountingReporter reporter(display);
    reporter.SetOutputStream(&results.Stream());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    results.Stream().flush();
    if (reporter.Failures().empty()) {
        return 0;
    }
    std::fprintf(stderr, "%zu benchmark run%s skipped with an error, measuring nothing:\n", reporter.Failures().size(),
                 reporter.Failures().size() == 1 ? "" : "s");
    for (const std::string& failure : reporter.Failures()) {
        std::fprintf(stderr, "  %s\n", failure.c_str());
    }
    return 1;
}

} // namespace Bench
