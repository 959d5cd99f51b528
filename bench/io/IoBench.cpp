/*
 * Times file reading, file copying, assign resolution and URI construction in the engine's IO
 * layer, the first two against plain system calls. All benchmarks share one generated source file,
 * while each builds its own fixture with a home folder scope and an IO server before using streams
 * or URIs. The paired benchmarks run both sides in every iteration, swap their order each time and
 * add up the seconds by hand. Their results are therefore in the counters; the time column covers
 * both sides together.
 */
#include "foundation/core/Ptr.h"
#include "io/AssignRegistry.h"
#include "io/FileStream.h"
#include "io/IoServer.h"
#include "io/URI.h"
#include "platform/SystemFolders.h"
#include "support/HomeScope.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A whole number of the 1 MiB blocks it is written in (64) and of the 64 KiB reads (1024). The
// write loop advances by full blocks, so another size would be rounded up.
constexpr size_t kFileBytes = 64u << 20;
constexpr size_t kReadBytes = 64u << 10;

using Clock = std::chrono::steady_clock;

// A temp folder with a 64 MiB file, made once for all benchmarks and removed
// at the end of the process.
struct Files {
    std::string folder;
    std::string source;
    std::string target;

    Files() {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-bench-XXXXXX";
        // mkdtemp writes the final name over the six X characters, so it needs a modifiable
        // string.
        folder = mkdtemp(pattern.data());
        source = folder + "/source.bin";
        target = folder + "/target.bin";
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); i++) {
            // Keeps bits 24 to 31 of the product as a repeatable, varied byte: i = 1 gives 0x9E
            // and i = 2 gives 0x3C.
            block[i] = static_cast<char>(i * 2654435761u >> 24);
        }
        const int fd = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (size_t written = 0; written < kFileBytes; written += block.size()) {
            // A short write counts as a failure too, because a smaller file would falsify the
            // timings.
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) {
                std::abort();
            }
        }
        close(fd);
    }
    ~Files() {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(folder, ignored);
    }
};

// The files, and one benchmark's IO server whose data root is their folder.
struct Fixture {
    // Member order matters: the home scope needs the folder from files, and the server is created
    // after the scope is in place. Destruction runs in reverse, so the server reference goes
    // before the scope.
    const Files& files = SharedFiles();
    const std::string& source = files.source;
    const std::string& target = files.target;
    Bench::HomeScope home{files.folder};
    Ptr<IO::IoServer> server = IO::IoServer::Create();

    static const Files& SharedFiles() {
        // Created by the first fixture, so a run that filters out every benchmark writes no file.
        static const Files shared;
        return shared;
    }
};

size_t ReadWithStream(const std::string& path, std::vector<char>& buffer) {
    Ptr<IO::Stream> stream = IO::FileStream::Create();
    stream->SetURI(IO::URI(path.c_str()));
    stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!stream->Open()) {
        std::abort();
    }
    size_t total = 0;
    while (!stream->Eof()) {
        // Read may return less than the buffer holds, so the returned counts are summed.
        total += static_cast<size_t>(stream->Read(buffer.data(), static_cast<int32_t>(buffer.size())));
    }
    stream->Close();
    return total;
}

size_t ReadWithSyscall(const std::string& path, std::vector<char>& buffer) {
    const int fd = open(path.c_str(), O_RDONLY);
    size_t total = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        // Zero is the end of the file and -1 an error; both end the loop with the total so far.
        if (n <= 0) {
            break;
        }
        total += static_cast<size_t>(n);
    }
    close(fd);
    return total;
}

void CopyWithSendfile(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    struct stat st;
    fstat(in, &st);
    off_t offset = 0;
    while (offset < st.st_size) {
        // sendfile advances offset itself and may copy less than asked, so the loop requests the
        // remainder until the file size is reached.
        if (sendfile(out, in, &offset, static_cast<size_t>(st.st_size - offset)) <= 0) {
            break;
        }
    }
    close(out);
    close(in);
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// 64 MiB from the page cache in 64 KiB reads, through IO::FileStream and
// through read(2) in turn; "ratio" is stream time over read(2) time.
void BM_ReadFile64MiB_StreamVsRead(benchmark::State& state) {
    Fixture f;
    std::vector<char> buffer(kReadBytes);
    ReadWithSyscall(f.source, buffer);  // into the page cache
    double streamSeconds = 0;
    double syscallSeconds = 0;
    bool streamFirst = true;
    for (auto _ : state) {
        // Alternate the order, so that neither side always runs on the cache
        // state the other left.
        for (int turn = 0; turn < 2; turn++) {
            const Clock::time_point start = Clock::now();
            // With streamFirst true, turn 0 is the stream and turn 1 read(2). With it false, turn
            // 0 compares unequal and runs read(2), then turn 1 runs the stream.
            if ((turn == 0) == streamFirst) {
                benchmark::DoNotOptimize(ReadWithStream(f.source, buffer));
                streamSeconds += Seconds(start);
            } else {
                benchmark::DoNotOptimize(ReadWithSyscall(f.source, buffer));
                syscallSeconds += Seconds(start);
            }
        }
        streamFirst = !streamFirst;
    }
    // Mean milliseconds per pass: 0.5 s summed over 10 iterations gives 50.
    state.counters["stream_ms"] = benchmark::Counter(streamSeconds * 1e3 / state.iterations());
    state.counters["read2_ms"] = benchmark::Counter(syscallSeconds * 1e3 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(streamSeconds / syscallSeconds);
}
BENCHMARK(BM_ReadFile64MiB_StreamVsRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// IO::IoServer::CopyFile of 64 MiB against sendfile(2) of the same file;
// "ratio" is CopyFile time over sendfile time.
void BM_CopyFile64MiB_IoServerVsSendfile(benchmark::State& state) {
    Fixture f;
    // Both URIs are made before the loop, so the copy time does not include resolving them.
    const IO::URI from(f.source.c_str());
    const IO::URI to(f.target.c_str());
    double copySeconds = 0;
    double sendfileSeconds = 0;
    bool copyFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; turn++) {
            const Clock::time_point start = Clock::now();
            if ((turn == 0) == copyFirst) {
                f.server->CopyFile(from, to);
                copySeconds += Seconds(start);
            } else {
                // Both sides write the same target, so each copy after the first replaces an
                // existing file.
                CopyWithSendfile(f.source, f.target);
                sendfileSeconds += Seconds(start);
            }
        }
        copyFirst = !copyFirst;
    }
    state.counters["copyfile_ms"] = benchmark::Counter(copySeconds * 1e3 / state.iterations());
    state.counters["sendfile_ms"] = benchmark::Counter(sendfileSeconds * 1e3 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(copySeconds / sendfileSeconds);
}
BENCHMARK(BM_CopyFile64MiB_IoServerVsSendfile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One resolve per iteration, 10^5 iterations: the time column is ns per resolve.
void BM_ResolveAssignLocator(benchmark::State& state) {
    Fixture f;
    const IO::AssignRegistry* assigns = IO::AssignRegistry::Instance();
    // Built once outside the loop, so the string's construction is not part of the measured time.
    const Util::String locator("export:db/game.db4");
    for (auto _ : state) {
        benchmark::DoNotOptimize(assigns->ResolveAssignsInString(locator));
    }
}
BENCHMARK(BM_ResolveAssignLocator)->Iterations(100000);

// The same locator made into a URI: resolution plus split.
void BM_UriFromAssignLocator(benchmark::State& state) {
    Fixture f;
    const Util::String locator("export:db/game.db4");
    for (auto _ : state) {
        // The URI is also destroyed in each iteration, so its cleanup is part of the figure.
        IO::URI uri(locator);
        benchmark::DoNotOptimize(uri.LocalPath().AsCharPtr());
    }
}
BENCHMARK(BM_UriFromAssignLocator)->Iterations(100000);

} // namespace
