/*
 * The listener holds a device reference from construction to destruction and does nothing else.
 */
#include "platform/audio/MixerListener3D.h"

#include "platform/audio/MixerSoundDevice.h"

namespace Platform::Audio {

MixerListener3D::MixerListener3D(MixerSoundDevice* device) : _device(device) {
    _device->AddRef();
}

MixerListener3D::~MixerListener3D() {
    _device->Release();
}

} // namespace Platform::Audio
