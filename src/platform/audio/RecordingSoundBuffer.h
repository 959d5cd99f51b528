#pragma once

#include "platform/audio/CountedSoundObject.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundBuffer.h"

#include <atomic>
#include <memory>
#include <string>

namespace Platform::Audio {

class RecordingSoundDevice;

// A buffer of the recording fake: journals each call, then does it on a real
// buffer. It can be lost on demand: then GetStatus adds DSBSTATUS_BUFFERLOST,
// Lock and Play give DSERR_BUFFERLOST, and Restore ends it (unless a failure is
// scripted for Restore).
class RecordingSoundBuffer : public CountedSoundObject<SoundBuffer> {
public:
    // Takes over the reference on inner and adds one on device.
    RecordingSoundBuffer(std::shared_ptr<RecordingSoundSystem::Journal> journal, std::string name,
                         RecordingSoundDevice* device, SoundBuffer* inner, bool primary);

    unsigned long AddRef() override;
    unsigned long Release() override;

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

    const std::string& GetName() const { return _name; }
    SoundBuffer* GetInner() const { return _inner; }
    bool IsPrimary() const { return _primary; }
    // The buffer loses its memory, as on a device taken away; a playing buffer stops.
    void Lose();
    bool IsLost() const { return _lost; }

private:
    ~RecordingSoundBuffer() override;

    // Journals the call, applies a scripted result, else does it.
    template <typename Call>
    Result Run(const char* method, const std::string& arguments, Call&& call);

    std::shared_ptr<RecordingSoundSystem::Journal> _journal;
    std::string _name;
    RecordingSoundDevice* _device;
    SoundBuffer* _inner;
    bool _primary;
    std::atomic<bool> _lost{false};
};

} // namespace Platform::Audio
