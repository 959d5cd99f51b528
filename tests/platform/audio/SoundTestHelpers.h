#pragma once

#include "platform/audio/DirectSound.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Platform::Audio::Testing {

constexpr std::uint32_t kAllControls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

// A static buffer of 16-bit samples (interleaved when stereo), filled through
// Lock and Unlock as the sound code fills its buffers.
inline SoundBuffer* MakeBuffer(SoundDevice* device, const std::vector<std::int16_t>& samples,
                               std::uint16_t channels = 1, std::uint32_t rate = 22050,
                               std::uint32_t flags = kAllControls) {
    const WaveFormatEx format = MakePcmFormat(channels, rate, 16);
    BufferDesc desc;
    desc.flags = flags;
    desc.bufferBytes = static_cast<std::uint32_t>(samples.size() * 2);
    desc.format = &format;
    SoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer), DS_OK);
    if (buffer == nullptr) {
        return nullptr;
    }
    void* audio = nullptr;
    std::uint32_t bytes = 0;
    EXPECT_EQ(buffer->Lock(0, desc.bufferBytes, &audio, &bytes, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(bytes, desc.bufferBytes);
    std::memcpy(audio, samples.data(), bytes);
    EXPECT_EQ(buffer->Unlock(audio, bytes, nullptr, 0), DS_OK);
    return buffer;
}

// The device's primary buffer, with more capabilities (DSBCAPS_CTRL3D) when
// asked; null, after a failure, when the device refuses it.
inline SoundBuffer* MakePrimaryBuffer(SoundDevice* device, std::uint32_t moreFlags = 0) {
    BufferDesc desc;
    desc.flags = DSBCAPS_PRIMARYBUFFER | moreFlags;
    SoundBuffer* primary = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &primary), DS_OK);
    return primary;
}

inline bool IsPlaying(SoundBuffer* buffer) {
    std::uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return (status & DSBSTATUS_PLAYING) != 0;
}

inline std::uint32_t PlayCursor(SoundBuffer* buffer) {
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(write, play);
    return play;
}

} // namespace Platform::Audio::Testing
