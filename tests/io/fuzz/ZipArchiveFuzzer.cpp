#include "io/ZipArchiveExercise.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "support/FileContents.h"

namespace {

// One file system for the whole run, and one archive file per process.
struct FuzzState {
    FuzzState() : mountPath("/tmp/corvane-zipfuzz-" + std::to_string(getpid())) {
        fileSystem = IO::ArchiveFileSystem::Create();
        fileSystem->Setup();
    }
    ~FuzzState() { std::remove((mountPath + ".zip").c_str()); }

    std::string mountPath;
    Ptr<IO::ArchiveFileSystem> fileSystem;
};

} // namespace

// The input is a zip file: mounted, every entry looked up, listed and read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzState state;
    if (!TestSupport::WriteFile(state.mountPath + ".zip", std::string(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    IoTest::MountAndReadEverything(*state.fileSystem, state.mountPath);
    return 0;
}
