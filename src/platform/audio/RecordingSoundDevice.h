#pragma once

#include "platform/audio/CountedSoundObject.h"
#include "platform/audio/RecordingSoundSystem.h"
#include "platform/audio/SoundDevice.h"

#include <memory>
#include <string>

namespace Platform::Audio {

class MixerSoundDevice;

// A device of the recording fake: journals each call, then does it on a real
// device without output.
class RecordingSoundDevice : public CountedSoundObject<SoundDevice> {
public:
    // Takes over the reference on inner.
    RecordingSoundDevice(std::shared_ptr<RecordingSoundSystem::Journal> journal, std::string name,
                         MixerSoundDevice* inner);

    unsigned long AddRef() override;
    unsigned long Release() override;

    Result SetCooperativeLevel(WindowHandle window, std::uint32_t level) override;
    Result CreateSoundBuffer(const BufferDesc* desc, SoundBuffer** buffer) override;
    Result DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** duplicate) override;

    const std::string& GetName() const { return _name; }
    MixerSoundDevice* GetInner() const { return _inner; }
    // Mixes the next frames as the sound card would, for tests that listen.
    void Mix(std::int16_t* out, std::uint32_t frames);

private:
    ~RecordingSoundDevice() override;

    std::shared_ptr<RecordingSoundSystem::Journal> _journal;
    std::string _name;
    MixerSoundDevice* _inner;
};

} // namespace Platform::Audio
