#pragma once

#include <cstdint>

namespace Platform::Audio {

class Mixer;

// Something that pulls mixed frames from a mixer at a fixed rate: the sound card.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts pulling 16-bit frames of this rate and channel count from mixer;
    // false when the output cannot run them. The mixer outlives the output.
    virtual bool Start(Mixer* mixer, std::uint32_t rate, std::uint16_t channels) = 0;
    // Returns once the mixer is no longer called.
    virtual void Stop() = 0;
};

} // namespace Platform::Audio
