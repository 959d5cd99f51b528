#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/CountedSoundObject.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"

#include <memory>

namespace Platform::Audio {

// The device of the real sound layer: buffers are voices of one mixer, which an
// output (the sound card) pulls from. Without an output nothing plays by
// itself and time passes only through Mix, which tests and the recording fake
// use.
class MixerSoundDevice : public CountedSoundObject<SoundDevice> {
public:
    // The output format before a primary buffer sets another.
    static constexpr std::uint32_t kDefaultRate = 22050;
    static constexpr std::uint16_t kDefaultChannels = 2;

    // Starts output (may be null) at the default format; DSERR_NODRIVER when it
    // does not start.
    static Result Create(std::unique_ptr<AudioOutput> output, MixerSoundDevice** device);

    Result SetCooperativeLevel(WindowHandle window, std::uint32_t level) override;
    Result CreateSoundBuffer(const BufferDesc* desc, SoundBuffer** buffer) override;
    Result DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** duplicate) override;

    std::uint32_t GetCooperativeLevel() const { return _cooperativeLevel; }
    // Restarts the output at a new rate and channel count (the primary format).
    Result SetOutputFormat(std::uint32_t rate, std::uint16_t channels);
    Mixer& GetMixer() { return _mixer; }
    // Mixes the next frames of every playing buffer into out, as the output would.
    void Mix(std::int16_t* out, std::uint32_t frames) { _mixer.Mix(out, frames); }

private:
    explicit MixerSoundDevice(std::unique_ptr<AudioOutput> output);
    ~MixerSoundDevice() override;

    std::uint32_t _cooperativeLevel = 0;
    Mixer _mixer;
    // Declared after the mixer so that it stops before the mixer goes.
    std::unique_ptr<AudioOutput> _output;
};

} // namespace Platform::Audio
