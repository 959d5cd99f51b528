#pragma once

#include "platform/audio/CountedSoundObject.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"

#include <memory>
#include <vector>

namespace Platform::Audio {

class MixerSoundDevice;

// A buffer of the real sound layer: a primary buffer, or a voice of the
// device's mixer over samples shared with its duplicates. It holds a reference
// on its device.
class MixerSoundBuffer : public CountedSoundObject<SoundBuffer> {
public:
    // Checks desc and makes the buffer; *buffer is null on failure.
    static Result Create(MixerSoundDevice* device, const BufferDesc& desc, MixerSoundBuffer** buffer);
    Result Duplicate(MixerSoundBuffer** duplicate);

    Result GetStatus(std::uint32_t* status) override;
    Result Restore() override;
    Result Lock(std::uint32_t offset, std::uint32_t bytes, void** audio1, std::uint32_t* bytes1, void** audio2,
                std::uint32_t* bytes2, std::uint32_t flags) override;
    Result Unlock(void* audio1, std::uint32_t bytes1, void* audio2, std::uint32_t bytes2) override;
    Result Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) override;
    Result Stop() override;
    Result SetCurrentPosition(std::uint32_t position) override;
    Result GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override;
    Result SetVolume(std::int32_t volume) override;
    Result GetVolume(std::int32_t* volume) override;
    Result SetFrequency(std::uint32_t frequency) override;
    Result GetFrequency(std::uint32_t* frequency) override;
    Result SetPan(std::int32_t pan) override;
    Result GetPan(std::int32_t* pan) override;
    Result SetFormat(const WaveFormatEx* format) override;
    Result QueryInterface(const Guid& iid, void** object) override;

    bool IsPrimary() const { return _primary; }
    MixerSoundDevice* GetDevice() const { return _device; }

private:
    // A locked range and the copy the caller writes into; Unlock copies it back
    // under the mixer's lock, so a playing duplicate never reads half-written data.
    struct PendingLock {
        std::uint32_t offset1 = 0;
        std::uint32_t bytes1 = 0;
        std::uint32_t bytes2 = 0;
        std::vector<std::uint8_t> copy;
    };

    MixerSoundBuffer(MixerSoundDevice* device, std::uint32_t flags);
    ~MixerSoundBuffer() override;

    std::uint32_t GetSizeBytes() const { return static_cast<std::uint32_t>(_samples->bytes.size()); }
    // DS_OK when the buffer was created with the control (DSBCAPS_CTRLVOLUME and
    // the like); a primary buffer has none of them.
    Result CheckControl(std::uint32_t control) const;

    MixerSoundDevice* _device;
    std::uint32_t _flags;
    bool _primary = false;
    std::shared_ptr<Mixer::Samples> _samples;
    Mixer::Voice* _voice = nullptr;
    std::uint32_t _formatFrequency = 0;
    std::uint32_t _frequency = 0;
    std::int32_t _volume = 0;
    std::int32_t _pan = 0;
    std::vector<PendingLock> _locks;
};

} // namespace Platform::Audio
