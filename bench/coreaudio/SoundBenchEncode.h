#pragma once

#include "sound/SoundSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SoundBench {

// The first sound of a sound-tool text source as an Ogg Vorbis file; empty
// when the source does not parse.
inline std::vector<uint8_t> Encode(const std::string& source) {
    std::vector<SoundTool::SoundSpec> sounds;
    std::string error;
    if (!SoundTool::ParseSoundSource(source, "bench", &sounds, &error) || sounds.empty()) {
        return {};
    }
    return SoundTool::EncodeOgg(sounds[0]);
}

} // namespace SoundBench
