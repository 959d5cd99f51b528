#include "support/BenchRun.h"

#include <cstdio>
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
    ErrorCountingReporter reporter(ownDisplayReporter != nullptr ? *ownDisplayReporter
                                                                 : *benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Failures().empty()) {
        return 0;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%zu benchmark run%s skipped with an error, measuring nothing:\n", reporter.Failures().size(),
                 reporter.Failures().size() == 1 ? "" : "s");
    for (const std::string& failure : reporter.Failures()) {
        std::fprintf(stderr, "  %s\n", failure.c_str());
    }
    return 1;
}

} // namespace Bench
