// corvane-sound: the demo sounds and test fixtures from text sources.
//   corvane-sound build SOURCE... OUTDIR   writes OUTDIR/NAME.ogg for every sound
//   corvane-sound list FOLDER... OUTFILE   writes the sound list of the .ogg files below the folders

#include "foundation/core/CoreServer.h"
#include "io/IoServer.h"
#include "sound/SoundList.h"
#include "sound/SoundSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Returns the exit code so that main can pass it straight on; 2 marks a wrong call, while the
// commands return 1 when their work fails.
int SoundToolUsage() {
    std::fprintf(stderr, "usage: corvane-sound build SOURCE... OUTDIR\n"
                         "       corvane-sound list FOLDER... OUTFILE\n");
    return 2;
}

bool SoundToolWrite(const std::filesystem::path& path, const void* bytes, size_t size) {
    // A bare file name has an empty parent path, and whatever is reported for that does not
    // matter. A folder that really could not be made shows up when the file does not open.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int SoundToolBuild(const std::vector<std::string>& sources, const std::filesystem::path& outDir) {
    // Stops at the first source or sound that fails; the .ogg files written until then stay.
    for (const std::string& source : sources) {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "corvane-sound: cannot read %s\n", source.c_str());
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<SoundTool::SoundSpec> sounds;
        std::string error;
        if (!SoundTool::ParseSoundSource(text, source, &sounds, &error)) {
            std::fprintf(stderr, "corvane-sound: %s\n", error.c_str());
            return 1;
        }
        for (const SoundTool::SoundSpec& sound : sounds) {
            const std::vector<uint8_t> bytes = SoundTool::EncodeOgg(sound);
            const std::filesystem::path path = outDir / (sound.name + ".ogg");
            // Empty output from the encoder counts as a failure, so no .ogg of zero bytes is
            // written for it.
            if (bytes.empty() || !SoundToolWrite(path, bytes.data(), bytes.size())) {
                std::fprintf(stderr, "corvane-sound: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}

int SoundToolList(const std::vector<std::string>& folders, const std::filesystem::path& outFile) {
    // Nothing below names these two, but the locals hold them until the function returns. They are
    // released in reverse order, io before core.
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    Ptr<IO::IoServer> io = IO::IoServer::Create();
    std::vector<SoundTool::SoundListEntry> entries;
    std::string error;
    // The output is opened only after all sounds are measured, so an error here leaves an existing
    // list as it was.
    if (!SoundTool::MeasureSounds(folders, &entries, &error)) {
        std::fprintf(stderr, "corvane-sound: %s\n", error.c_str());
        return 1;
    }
    const std::string text = SoundTool::FormatSoundList(entries);
    if (!SoundToolWrite(outFile, text.data(), text.size())) {
        std::fprintf(stderr, "corvane-sound: cannot write %s\n", outFile.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The least is program, command, one input and the output.
    if (argc < 4) {
        return SoundToolUsage();
    }
    const std::string command = argv[1];
    // Everything between the command and the last argument. "build a.txt b.txt out" gives argc 5,
    // so the inputs are argv[2] and argv[3] and the output is argv[4].
    const std::vector<std::string> inputs(argv + 2, argv + argc - 1);
    const std::filesystem::path output = argv[argc - 1];
    if (command == "build") {
        return SoundToolBuild(inputs, output);
    }
    if (command == "list") {
        return SoundToolList(inputs, output);
    }
    return SoundToolUsage();
}
