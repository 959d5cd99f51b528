#pragma once

#include "platform/audio/CountedSoundObject.h"
#include "platform/audio/Listener3D.h"

namespace Platform::Audio {

class MixerSoundDevice;

// The listener of the real sound layer; it keeps its device alive and nothing else.
class MixerListener3D : public CountedSoundObject<Listener3D> {
public:
    explicit MixerListener3D(MixerSoundDevice* device);

private:
    ~MixerListener3D() override;

    MixerSoundDevice* _device;
};

} // namespace Platform::Audio
