/*
 * Finds the .ogg files below some folders, measures how large each is once decoded, and formats
 * the result as text. The paths are collected before the first file is opened, so a folder that
 * cannot be walked ends the work before any decoding.
 */
#include "sound/SoundList.h"

#include "render/coreaudio/OggFile.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace SoundTool {

bool MeasureSounds(const std::vector<std::string>& folders, std::vector<SoundListEntry>* entries, std::string* error) {
    std::vector<std::filesystem::path> files;
    for (const std::string& folder : folders) {
        std::error_code failure;
        // With an error code the iterator does not throw; a failure ends the loop and is told
        // apart from the normal end below it.
        for (std::filesystem::recursive_directory_iterator it(folder, failure), end; !failure && it != end;
             it.increment(failure)) {
            if (it->is_regular_file() && it->path().extension() == ".ogg") {
                files.push_back(it->path());
            }
        }
        if (failure) {
            *error = folder + ": " + failure.message();
            return false;
        }
    }
    std::set<std::string> names;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.stem().string();
        // Only the stem counts, so a/hit.ogg and b/hit.ogg collide, as does a folder given twice.
        if (!names.insert(name).second) {
            *error = file.string() + ": a second sound named '" + name + "'";
            return false;
        }
        Ptr<OggFile> decoder = OggFile::Create();
        // A path without a scheme is a file of the local file system.
        const std::string path = std::filesystem::absolute(file).string();
        if (!decoder->Open(path.c_str())) {
            *error = file.string() + ": not an Ogg Vorbis file";
            return false;
        }
        const int64_t bytes = decoder->MeasureDecodedSize();
        decoder->Close();
        entries->push_back({name, bytes});
    }
    // Directory order is unspecified; sorting by the unique names makes the list repeatable.
    std::sort(entries->begin(), entries->end(),
              [](const SoundListEntry& a, const SoundListEntry& b) { return a.name < b.name; });
    return true;
}

std::string FormatSoundList(const std::vector<SoundListEntry>& entries) {
    std::string text;
    for (const SoundListEntry& entry : entries) {
        text += entry.name + " " + std::to_string(entry.decodedBytes) + "\n";
    }
    return text;
}

} // namespace SoundTool
