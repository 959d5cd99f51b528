#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/String.h"
#include "platform/audio/DirectSound.h"

#include <cstdint>

namespace Platform::Audio {
class Listener3D;
class SoundDevice;
}

class CSound;

// Owns the DirectSound device of the main window and builds sounds whose
// whole data lies in one buffer plus duplicates of it. Results are Windows
// result codes, negative on failure. Audio thread only.
class CSoundManager : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(CSoundManager);

public:
    // The smallest buffer a sound gets.
    static constexpr uint32_t kMinBufferBytes = 150;

    CSoundManager();

    Platform::Audio::Result OpenDevice(Platform::Audio::WindowHandle window, uint32_t cooperativeLevel);
    Platform::Audio::Result SetPrimaryFormat(uint32_t channels, uint32_t samplesPerSecond, uint32_t bitsPerSample);
    Platform::Audio::Result QueryListener3D(Platform::Audio::Listener3D** listener);
    // A sound from an Ogg Vorbis file, decoded whole into buffer 0, with
    // bufferCount - 1 duplicates. The buffer takes the sound list's size, else
    // the exact decoded size. A ".wav" or any other extension but "ogg" ends
    // the process.
    Platform::Audio::Result Create(Ptr<CSound>& sound, Util::String fileName, uint32_t creationFlags,
                                   const Platform::Audio::Guid& algorithm3D, uint32_t bufferCount);

    Platform::Audio::SoundDevice* GetDevice() const { return _device; }
    // Why the last Create failed, for the loader's message; empty after a success.
    const Util::String& GetLastFailure() const { return _lastFailure; }

protected:
    ~CSoundManager() override;

private:
    Platform::Audio::SoundDevice* _device = nullptr;
    Util::String _lastFailure;
};

CORVANE_REGISTER_CLASS(CSoundManager);
