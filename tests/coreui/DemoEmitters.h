#pragma once

#include "coreui/MagicLibrary.h"
#include "support/DataFiles.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CoreUITest {

// Emitter data as a particle file embeds it: the text and its closing NUL.
inline std::vector<char> ReadEmitterBlob(const std::string& name) {
    const std::string text = TestSupport::ReadDemoFile("particles/" + name);
    std::vector<char> blob(text.begin(), text.end());
    blob.push_back('\0');
    return blob;
}

// The first emitter of the data, found and loaded as a particle file does it; 0 when none.
inline MagicEmitter LoadFirstEmitter(const std::vector<char>& blob) {
    MagicFile file = 0;
    Magic_OpenFileInMemory(blob.data(), &file);
    MagicEmitter emitter = 0;
    MagicFindRecord find;
    for (const char* name = Magic_FindFirst(file, &find, 3); name != nullptr; name = Magic_FindNext(file, &find)) {
        std::uint32_t flags = 0;
        std::memcpy(&flags, &find, sizeof flags);
        if (flags & kMagicFindEmitter) {
            Magic_LoadEmitter(file, name, &emitter);
            break;
        }
    }
    Magic_CloseFile(file);
    return emitter;
}

} // namespace CoreUITest
