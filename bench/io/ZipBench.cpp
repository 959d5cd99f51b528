#include "foundation/core/CoreServer.h"
#include "foundation/core/Ptr.h"
#include "io/Archive.h"
#include "io/ArchiveFileSystem.h"
#include "io/IoInterface.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "io/ReadStream.h"
#include "io/URI.h"
#include "platform/SystemFolders.h"
#include "support/HomeScope.h"

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kLargeEntries = 200;
constexpr size_t kLargeEntryBytes = 256u << 10;  // 200 of them: 50 MiB
constexpr int kSmallFiles = 64;
constexpr size_t kSmallFileBytes = 4u << 10;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Text-like bytes that deflate to about a third: words from a small table
// with random choices between them.
std::string Content(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"scene ", "lamp ", "clock ", "key\n", "mirror ", "door ", "<item/>", "42 "};
    std::string bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        bytes += kWords[seed & 7];
        if ((seed >> 8 & 15) == 0) {
            bytes += static_cast<char>(seed >> 16);
        }
    }
    bytes.resize(size);
    return bytes;
}

void WriteZip(const std::string& path, const std::vector<std::string>& names, size_t entryBytes) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (size_t i = 0; i < names.size(); i++) {
        const std::string data = Content(entryBytes, static_cast<uint32_t>(i * 7919 + 1));
        zip_fileinfo info = {};
        zipOpenNewFileInZip(zip, names[i].c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    close(fd);
}

// A temp data root holding "pack.zip" (200 entries, 50 MiB inflated),
// "small.zip" (64 entries of 4 KiB) and 64 loose 4 KiB files, made once for
// all benchmarks and removed at the end of the process.
struct Files {
    std::string folder;
    std::vector<std::string> largeNames;
    std::vector<std::string> smallNames;

    Files() {
        std::string pattern = Platform::SystemFolders::TempFolder() + "/corvane-bench-XXXXXX";
        folder = mkdtemp(pattern.data());
        for (int i = 0; i < kLargeEntries; i++) {
            largeNames.push_back("pack/level" + std::to_string(i % 10) + "/texture" + std::to_string(i) + ".dds");
        }
        for (int i = 0; i < kSmallFiles; i++) {
            smallNames.push_back("small/file" + std::to_string(i) + ".xml");
        }
        WriteZip(folder + "/pack.zip", largeNames, kLargeEntryBytes);
        WriteZip(folder + "/small.zip", smallNames, kSmallFileBytes);
        mkdir((folder + "/loose").c_str(), 0755);
        for (int i = 0; i < kSmallFiles; i++) {
            WriteFile(folder + "/loose/file" + std::to_string(i) + ".xml", Content(kSmallFileBytes, i + 5));
        }
    }
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// The files, and one benchmark's core server and IO server over them with
// both archives mounted.
struct Fixture {
    const Files& files = SharedFiles();
    const std::string& folder = files.folder;
    const std::vector<std::string>& largeNames = files.largeNames;
    Bench::HomeScope home{folder};
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> server = IO::IoServer::Create();
    std::vector<IO::URI> largeUris;
    std::vector<IO::URI> smallZipUris;
    std::vector<IO::URI> smallLooseUris;

    Fixture() {
        if (!server->MountArchive(IO::URI("home:pack")) || !server->MountArchive(IO::URI("home:small"))) {
            std::fprintf(stderr, "ZipBench: the archives in '%s' do not mount\n", folder.c_str());
            std::abort();
        }
        for (const std::string& name : largeNames) {
            largeUris.emplace_back(("home:" + name).c_str());
        }
        for (int i = 0; i < kSmallFiles; i++) {
            smallZipUris.emplace_back(("home:" + files.smallNames[i]).c_str());
            smallLooseUris.emplace_back(("home:loose/file" + std::to_string(i) + ".xml").c_str());
        }
    }
    ~Fixture() {
        server->UnmountArchive(IO::URI("home:pack"));
        server->UnmountArchive(IO::URI("home:small"));
    }

    static const Files& SharedFiles() {
        static const Files shared;
        return shared;
    }
};

size_t ReadAllThroughIoServer(Fixture& f) {
    size_t total = 0;
    for (const IO::URI& uri : f.largeUris) {
        Ptr<IO::Stream> stream = f.server->CreateStream(uri);
        stream->SetAccessMode(IO::Stream::ReadAccess);
        if (!stream->Open()) {
            std::abort();
        }
        benchmark::DoNotOptimize(stream->Map());
        total += static_cast<size_t>(stream->GetSize());
        stream->Close();
    }
    return total;
}

// minizip on its own: one unzOpen per pass, every entry inflated into a
// buffer of its size, as the entry stream does.
size_t ReadAllWithMinizip(Fixture& f) {
    unzFile zip = unzOpen((f.folder + "/pack.zip").c_str());
    size_t total = 0;
    for (int result = unzGoToFirstFile(zip); result == UNZ_OK; result = unzGoToNextFile(zip)) {
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        void* buffer = std::malloc(info.uncompressed_size);
        unzOpenCurrentFile(zip);
        const int n = unzReadCurrentFile(zip, buffer, static_cast<unsigned>(info.uncompressed_size));
        if (unzCloseCurrentFile(zip) != UNZ_OK || n != static_cast<int>(info.uncompressed_size)) {
            std::abort();
        }
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
        total += info.uncompressed_size;
    }
    unzClose(zip);
    return total;
}

// Every entry of the 50 MiB archive, through IO::IoServer::CreateStream and
// IO::ZipFileStream and through minizip alone, in turn; "ratio" is the
// engine's time over minizip's.
void BM_ReadArchive50MiB_ZipStreamVsMinizip(benchmark::State& state) {
    Fixture f;
    ReadAllWithMinizip(f);  // into the page cache
    double engineSeconds = 0;
    double minizipSeconds = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; turn++) {
            const Clock::time_point start = Clock::now();
            if ((turn == 0) == engineFirst) {
                benchmark::DoNotOptimize(ReadAllThroughIoServer(f));
                engineSeconds += Seconds(start);
            } else {
                benchmark::DoNotOptimize(ReadAllWithMinizip(f));
                minizipSeconds += Seconds(start);
            }
        }
        engineFirst = !engineFirst;
    }
    state.counters["engine_ms"] = benchmark::Counter(engineSeconds * 1e3 / state.iterations());
    state.counters["minizip_ms"] = benchmark::Counter(minizipSeconds * 1e3 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(engineSeconds / minizipSeconds);
}
BENCHMARK(BM_ReadArchive50MiB_ZipStreamVsMinizip)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// One lookup per iteration, 10^5 iterations, cycling through the 200 entry
// paths: the time column is ns per lookup. The file system's lookup takes
// the file URI as the IO server does (assign resolution, key, tree walk).
void BM_LookupEntry_FileSystem(benchmark::State& state) {
    Fixture f;
    IO::ArchiveFileSystem* fileSystem = IO::ArchiveFileSystem::Instance();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fileSystem->FindArchiveWithFile(f.largeUris[i]).Get());
        i = i + 1 == f.largeUris.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_LookupEntry_FileSystem)->Iterations(100000);

// The tree walk alone: a path inside the archive to its entry.
void BM_LookupEntry_ArchiveTree(benchmark::State& state) {
    Fixture f;
    const Ptr<IO::Archive> archive = IO::ArchiveFileSystem::Instance()->LookupArchive(IO::URI("home:pack"));
    std::vector<Util::String> paths;
    for (const std::string& name : f.largeNames) {
        paths.emplace_back(name.c_str());
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive->FindFileEntry(paths[i]));
        i = i + 1 == paths.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_LookupEntry_ArchiveTree)->Iterations(100000);

// Read-stream requests through the IO thread, 64 in flight per iteration;
// items per second is requests per second of wall-clock time (the sending
// thread mostly waits, so its CPU time says nothing).
void ReadStreamRequests(benchmark::State& state, const std::vector<IO::URI>& uris) {
    Ptr<IO::IoInterface> io = IO::IoInterface::Create();
    io->Open();
    std::vector<Ptr<IO::ReadStream>> messages(uris.size());
    for (auto _ : state) {
        for (size_t i = 0; i < uris.size(); i++) {
            messages[i] = IO::ReadStream::Create();
            messages[i]->SetURI(uris[i]);
            messages[i]->SetStream(IO::MemoryStream::Create());
            io->Send(messages[i]);
        }
        for (const Ptr<IO::ReadStream>& message : messages) {
            io->Wait(message);
            if (!message->GetResult()) {
                std::abort();
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * uris.size()));
    io->Close();
}

void BM_IoThreadReadStream4KiB_Loose(benchmark::State& state) {
    Fixture f;
    ReadStreamRequests(state, f.smallLooseUris);
}
BENCHMARK(BM_IoThreadReadStream4KiB_Loose)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_IoThreadReadStream4KiB_Archive(benchmark::State& state) {
    Fixture f;
    ReadStreamRequests(state, f.smallZipUris);
}
BENCHMARK(BM_IoThreadReadStream4KiB_Archive)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

} // namespace
