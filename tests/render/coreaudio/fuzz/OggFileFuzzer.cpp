#include "foundation/core/CoreServer.h"
#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "render/coreaudio/OggFile.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void OggFileFuzzQuiet(Core::ReportKind, const char*, va_list) {}

// The servers a sound opens with, and one input file per process.
struct OggFileFuzzState {
    OggFileFuzzState() : path("/tmp/corvane-oggfuzz-" + std::to_string(getpid()) + ".ogg") {
        Core::SetReportSink(OggFileFuzzQuiet);
    }
    ~OggFileFuzzState() { std::remove(path.c_str()); }

    std::string path;
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    std::vector<uint8_t> buffer = std::vector<uint8_t>(1 << 16);
};

} // namespace

// The input is a sound file: opened, read to its end in odd-sized pieces,
// rewound once and read again, as the sound buffers read it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static OggFileFuzzState state;
    FILE* file = std::fopen(state.path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) {
        return 0;
    }
    Ptr<OggFile> ogg = OggFile::Create();
    if (ogg->Open(("file:///" + state.path).c_str())) {
        for (int pass = 0; pass < 2; ++pass) {
            // Bounded: a short stream decodes to at most a few MB here.
            for (int reads = 0; reads < 256 && ogg->Read(state.buffer.data(), 4093 + 1024 * pass) != 0; ++reads) {
            }
            ogg->Rewind();
        }
    }
    ogg->Close();
    return 0;
}
