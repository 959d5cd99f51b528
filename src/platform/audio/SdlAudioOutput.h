#pragma once

#include "platform/audio/AudioOutput.h"

#include <cstdint>
#include <string>

namespace Platform::Audio {

// The default SDL audio device, pulling 16-bit frames from the mixer on SDL's
// audio thread. SDL converts them to whatever the sound card runs.
class SdlAudioOutput : public AudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool Start(Mixer* mixer, std::uint32_t rate, std::uint16_t channels) override;
    void Stop() override;

    // SDL's words for the calling thread's last failed Start, or empty.
    static std::string LastStartFailure();

    // The frames SDL asks for at a time: about 23 ms at 22050 Hz.
    static constexpr std::uint16_t kFramesPerCallback = 512;

private:
    static void Callback(void* userData, std::uint8_t* stream, int length);

    bool _audioInitialised = false;
    std::uint32_t _deviceId = 0;
    Mixer* _mixer = nullptr;
    std::uint16_t _channels = 2;
};

} // namespace Platform::Audio
