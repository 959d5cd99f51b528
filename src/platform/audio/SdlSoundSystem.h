#pragma once

#include "platform/audio/SoundSystem.h"

namespace Platform::Audio {

// Devices that play through the default SDL audio output. Without a usable
// audio driver or device, creation fails with DSERR_NODRIVER and the game stays
// silent.
class SdlSoundSystem : public SoundSystem {
public:
    Result CreateDevice(const Guid* deviceId, SoundDevice** device) override;
    // SDL's words for the failed start (no driver, no device, busy).
    std::string DescribeLastFailure() const override;
};

} // namespace Platform::Audio
