/*
 * Builds buffers as voices over one shared mixer and keeps that mixer and the sound output in the
 * same format. Create starts the output on the mixer, buffers made here belong to this device, and
 * SetOutputFormat stops, changes and restarts the pair. Out pointers are nulled before the
 * remaining checks, so a failed call leaves null behind.
 */
#include "platform/audio/MixerSoundDevice.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MixerSoundBuffer.h"

namespace Platform::Audio {

Result MixerSoundDevice::Create(std::unique_ptr<AudioOutput> output, MixerSoundDevice** device) {
    if (device == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *device = nullptr;
    auto* created = new MixerSoundDevice(std::move(output));
    // A failed output is dropped before Release, so the destructor finds no output and does not
    // call Stop on one that never started.
    if (created->_output && !created->_output->Start(&created->_mixer, kDefaultRate, kDefaultChannels)) {
        created->_output.reset();
        created->Release();
        return DSERR_NODRIVER;
    }
    *device = created;
    return DS_OK;
}

MixerSoundDevice::MixerSoundDevice(std::unique_ptr<AudioOutput> output)
    : _mixer(kDefaultRate, kDefaultChannels), _output(std::move(output)) {}

MixerSoundDevice::~MixerSoundDevice() {
    if (_output) {
        _output->Stop();
    }
}

Result MixerSoundDevice::SetCooperativeLevel(WindowHandle window, std::uint32_t level) {
    if (window == nullptr || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) {
        return DSERR_INVALIDPARAM;
    }
    _cooperativeLevel = level;
    return DS_OK;
}

Result MixerSoundDevice::CreateSoundBuffer(const BufferDesc* desc, SoundBuffer** buffer) {
    if (buffer == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *buffer = nullptr;
    if (desc == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    MixerSoundBuffer* created = nullptr;
    const Result result = MixerSoundBuffer::Create(this, *desc, &created);
    *buffer = created;
    return result;
}

Result MixerSoundDevice::DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** duplicate) {
    if (duplicate == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *duplicate = nullptr;
    auto* source = dynamic_cast<MixerSoundBuffer*>(original);
    // The cast gives null both for a null original and for a buffer of another class, so one test
    // rejects these and buffers of another device.
    if (source == nullptr || source->GetDevice() != this) {
        return DSERR_INVALIDPARAM;
    }
    MixerSoundBuffer* created = nullptr;
    const Result result = source->Duplicate(&created);
    *duplicate = created;
    return result;
}

Result MixerSoundDevice::SetOutputFormat(std::uint32_t rate, std::uint16_t channels) {
    const std::uint32_t oldRate = _mixer.GetOutputRate();
    const std::uint16_t oldChannels = _mixer.GetOutputChannels();
    if (rate == oldRate && channels == oldChannels) {
        return DS_OK;
    }
    if (!_output) {
        _mixer.SetOutputFormat(rate, channels);
        return DS_OK;
    }
    // The output pulls from the mixer, so it must not run while the two disagree on the format.
    _output->Stop();
    _mixer.SetOutputFormat(rate, channels);
    if (_output->Start(&_mixer, rate, channels)) {
        return DS_OK;
    }
    // Keep the sound going in the format that worked.
    _mixer.SetOutputFormat(oldRate, oldChannels);
    // The caller still gets DSERR_GENERIC, because the requested format was refused.
    _output->Start(&_mixer, oldRate, oldChannels);
    return DSERR_GENERIC;
}

} // namespace Platform::Audio
