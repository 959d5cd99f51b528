/*
 * Hands out mixer-backed devices for the default SDL output only, passing on creation failures as
 * the result code.
 */
#include "platform/audio/SdlSoundSystem.h"

#include "platform/audio/MixerSoundDevice.h"
#include "platform/audio/SdlAudioOutput.h"

namespace Platform::Audio {

Result SdlSoundSystem::CreateDevice(const Guid* deviceId, SoundDevice** device) {
    if (device == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *device = nullptr;
    // Only the default output is offered.
    if (deviceId != nullptr) {
        return DSERR_NODRIVER;
    }
    // A MixerSoundDevice** does not convert to SoundDevice**, so the new device passes through a
    // local of its own type.
    MixerSoundDevice* created = nullptr;
    const Result result = MixerSoundDevice::Create(std::make_unique<SdlAudioOutput>(), &created);
    *device = created;
    return result;
}

std::string SdlSoundSystem::DescribeLastFailure() const {
    return SdlAudioOutput::LastStartFailure();
}

} // namespace Platform::Audio
