/*
 * Measures how much processor time the software mixer needs for many voices at once, as a share of
 * the audio's length. Voices are built and started before the clock, then mixed chunk by chunk
 * into one reused buffer. Two runs differ only in the voices' sample rates, so comparing them
 * shows the cost of rate conversion.
 */
#include "platform/audio/MixerSoundDevice.h"
#include "platform/audio/SoundBuffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace Platform::Audio;

constexpr int kVoices = 32;
constexpr double kAudioSeconds = 10.0;
constexpr std::uint32_t kChunkFrames = 512;  // what the SDL output asks for at a time

// A looping tone of about two seconds in one of the formats the game's sounds come in.
SoundBuffer* MakeVoice(MixerSoundDevice* device, int index, bool sameRate) {
    // Even voices are stereo and odd ones mono, so 44100 and 11025 Hz come in stereo, 22050 and
    // 32000 Hz in mono.
    static const std::uint32_t kRates[] = {44100, 22050, 11025, 32000};
    const std::uint16_t channels = index % 2 == 0 ? 2 : 1;
    const std::uint32_t rate = sameRate ? 22050 : kRates[index % 4];
    const WaveFormatEx format = MakePcmFormat(channels, rate, 16);
    BufferDesc desc;
    desc.flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCDEFER;
    desc.bufferBytes = rate * 2 * format.blockAlign;
    desc.format = &format;
    SoundBuffer* buffer = nullptr;
    device->CreateSoundBuffer(&desc, &buffer);
    void* audio = nullptr;
    std::uint32_t bytes = 0;
    // The flag locks the whole buffer whatever the size argument says, so there is no second part
    // to ask for.
    buffer->Lock(0, 0, &audio, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    std::vector<std::int16_t> samples(bytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(12000 * std::sin(0.01 * (index + 1) * double(i)));
    }
    std::memcpy(audio, samples.data(), bytes);
    buffer->Unlock(audio, bytes, nullptr, 0);
    // Hundredths of a decibel: 0 down to -1900 for volume, -2000 to 2000 for pan.
    buffer->SetVolume(-100 * (index % 20));
    buffer->SetPan(500 * (index % 9) - 2000);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    return buffer;
}

// Mixes 32 looping voices for ten seconds of 22050 Hz stereo output. The
// "percent_of_real_time" counter is the mixing time over the audio time.
void MixVoices(benchmark::State& state, bool sameRate) {
    MixerSoundDevice* device = nullptr;
    MixerSoundDevice::Create(nullptr, &device);
    std::vector<SoundBuffer*> voices;
    for (int i = 0; i < kVoices; ++i) {
        voices.push_back(MakeVoice(device, i, sameRate));
    }
    const std::uint32_t totalFrames = static_cast<std::uint32_t>(kAudioSeconds * MixerSoundDevice::kDefaultRate);
    std::vector<std::int16_t> out(kChunkFrames * 2);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Whole chunks only: 220500 frames at 22050 Hz take 431 chunks, a little over ten seconds.
        for (std::uint32_t done = 0; done < totalFrames; done += kChunkFrames) {
            device->Mix(out.data(), kChunkFrames);
            benchmark::DoNotOptimize(out.data());
        }
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // Mixing ten seconds in 0.2 s gives 2 percent.
    state.counters["percent_of_real_time"] = 100.0 * spent.count() / (kAudioSeconds * double(state.iterations()));
    // The voices are released before the device that made them.
    for (SoundBuffer* voice : voices) {
        voice->Release();
    }
    device->Release();
}

void BM_Mix32VoicesResampled(benchmark::State& state) {
    MixVoices(state, false);
}
BENCHMARK(BM_Mix32VoicesResampled)->Unit(benchmark::kMillisecond);

void BM_Mix32VoicesOutputRate(benchmark::State& state) {
    MixVoices(state, true);
}
BENCHMARK(BM_Mix32VoicesOutputRate)->Unit(benchmark::kMillisecond);

} // namespace
