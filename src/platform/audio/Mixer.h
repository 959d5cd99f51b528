#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Audio {

// Sums the playing voices into 16-bit frames of the output's rate and channel
// count: each voice is resampled from its own frequency by linear
// interpolation, scaled by its volume and pan, and the sum saturates at the
// 16-bit limits. Every call takes the mixer's lock, so buffers are changed from
// the sound thread while the output mixes on its own.
class Mixer {
public:
    // The sample memory of a buffer, shared by its duplicates.
    struct Samples {
        std::uint16_t channels = 1;
        std::uint16_t bitsPerSample = 16;
        std::uint16_t blockAlign = 2;
        std::vector<std::uint8_t> bytes;

        std::uint32_t FrameCount() const { return static_cast<std::uint32_t>(bytes.size() / blockAlign); }
    };

    // One cursor over samples; owned by the mixer, changed only through it.
    struct Voice {
        std::shared_ptr<Samples> samples;
        std::uint64_t position = 0;  // frames, 32.32 fixed point
        std::uint32_t frequency = 0;
        float gain[2] = {1.0f, 1.0f};
        bool playing = false;
        bool looping = false;
    };

    Mixer(std::uint32_t rate, std::uint16_t channels);

    void SetOutputFormat(std::uint32_t rate, std::uint16_t channels);
    std::uint32_t GetOutputRate() const;
    std::uint16_t GetOutputChannels() const;

    // The voice stays valid until RemoveVoice.
    Voice* AddVoice(std::shared_ptr<Samples> samples, std::uint32_t frequency);
    void RemoveVoice(Voice* voice);

    void Play(Voice* voice, bool looping);
    void Stop(Voice* voice);
    bool IsPlaying(const Voice* voice) const;
    void SetPosition(Voice* voice, std::uint32_t frame);
    std::uint32_t GetPosition(const Voice* voice) const;
    void SetFrequency(Voice* voice, std::uint32_t frequency);
    // Volume and pan in hundredths of a decibel, as a buffer takes them.
    void SetVolumeAndPan(Voice* voice, std::int32_t volume, std::int32_t pan);

    // Copy bytes in and out of shared samples; the caller has checked the range.
    void WriteSamples(Samples& samples, std::uint32_t offset, const void* source, std::uint32_t bytes);
    void ReadSamples(const Samples& samples, std::uint32_t offset, void* destination, std::uint32_t bytes) const;

    // Mixes the next frames into out (frames times the output channels, 16-bit,
    // interleaved) and advances the playing voices. The output calls it; tests
    // and benchmarks call it directly to mix without a sound card.
    void Mix(std::int16_t* out, std::uint32_t frames);

    // The amplitude factor of a volume: 10^(volume / 2000), and 0 at
    // DSBVOLUME_MIN or below, which is silence.
    static float VolumeToGain(std::int32_t volume);

private:
    void MixVoice(Voice& voice, float* sum, std::uint32_t frames) const;

    mutable std::mutex _mutex;
    std::uint32_t _rate;
    std::uint16_t _channels;
    std::vector<std::unique_ptr<Voice>> _voices;
    std::vector<float> _sum;
};

} // namespace Platform::Audio
