#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundTool {

struct SoundListEntry {
    std::string name;  // file name without folders and without ".ogg"
    int64_t decodedBytes = 0;
};

// Decodes every ".ogg" below the folders with the engine's own decoder and
// gives each file's exact decoded size (frames x channels x 2), sorted by
// name. False with *error set when a file does not decode or two files share
// a name. Needs the calling thread's IO server.
bool MeasureSounds(const std::vector<std::string>& folders, std::vector<SoundListEntry>* entries, std::string* error);

// The sound list's text: "name size" per line, one blank, line feeds.
std::string FormatSoundList(const std::vector<SoundListEntry>& entries);

} // namespace SoundTool
