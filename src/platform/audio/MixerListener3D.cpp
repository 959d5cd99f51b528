#include "platform/audio/MixerListener3D.h"

#include "platform/audio/MixerSoundDevice.h"

namespace Platform::Audio {

MixerListener3D::MixerListener3D(MixerSoundDevice* device) : _device(device) {
    _device->AddRef();
}

MixerListener3D::~MixerListener3D() {
    _device->Release();
}

unsigned long MixerListener3D::AddRef() {
    return ++_references;
}

unsigned long MixerListener3D::Release() {
    const unsigned long left = --_references;
    if (left == 0) {
        delete this;
    }
    return left;
}

} // namespace Platform::Audio
