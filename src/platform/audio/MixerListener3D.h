#pragma once

#include "platform/audio/Listener3D.h"

#include <atomic>

namespace Platform::Audio {

class MixerSoundDevice;

// The listener of the real sound layer; it keeps its device alive and nothing else.
class MixerListener3D : public Listener3D {
public:
    explicit MixerListener3D(MixerSoundDevice* device);

    unsigned long AddRef() override;
    unsigned long Release() override;

private:
    ~MixerListener3D() override;

    std::atomic<unsigned long> _references{1};
    MixerSoundDevice* _device;
};

} // namespace Platform::Audio
