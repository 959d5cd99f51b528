#pragma once

#include "platform/audio/DirectSound.h"

#include <string>

namespace Platform::Audio {

class SoundDevice;

// Where DirectSoundCreate8 gets its devices from: the SDL output by default, a
// recording fake in tests.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;

    // On success *device holds one reference for the caller; on failure it is null.
    virtual Result CreateDevice(const Guid* deviceId, SoundDevice** device) = 0;
    // Why the calling thread's last CreateDevice failed, in the system's
    // words, or empty when it has none to give.
    virtual std::string DescribeLastFailure() const { return {}; }

    static SoundSystem* GetCurrent();
    // Installs the system DirectSoundCreate8 uses from now on; null restores the
    // SDL one. The caller keeps ownership and keeps it alive while installed.
    static void SetCurrent(SoundSystem* system);
};

} // namespace Platform::Audio
