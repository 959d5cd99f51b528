// 10^6 lines through the console with the log-file handler attached: lines
// per second into the log file (the standard handler is left out, so the
// figure is the console and the log file, not the terminal).

#include "foundation/console/Console.h"
#include "foundation/core/Ptr.h"
#include "io/IoServer.h"
#include "io/LogFileConsoleHandler.h"
#include "platform/FileSystem.h"
#include "platform/SystemFolders.h"
#include "support/HomeScope.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kLines = 1000000;

void BM_ConsoleLogLines(benchmark::State& state) {
    // The log goes to a temp data folder, never the user's.
    std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern.data());
    const Bench::HomeScope home(folder);
    Ptr<IO::IoServer> server = IO::IoServer::Create();
    Ptr<IO::Console> console = IO::Console::Create();
    console->AttachHandler(IO::LogFileConsoleHandler::Create());
    for (auto _ : state) {
        for (int i = 0; i < kLines; i++) {
            console->Print("Manager::OnFrame(): line %d of the benchmark log\n", i);
        }
    }
    console->Close();
    console = nullptr;
    server = nullptr;
    const std::string logFolder = folder + "/appdata/Quellant/game";
    Platform::FileSystem::DeleteFile((logFolder + "/game.txt").c_str());
    for (const std::string& f : {logFolder, folder + "/appdata/Quellant", folder + "/appdata", folder}) {
        Platform::FileSystem::DeleteDirectory(f.c_str());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLines);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLines,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConsoleLogLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
