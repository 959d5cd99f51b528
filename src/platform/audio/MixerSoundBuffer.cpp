/*
 * Each secondary buffer drives one mixer voice over sample memory that its duplicates share. The
 * setters check flags and ranges, remember the value and pass it to the mixer; the getters for
 * volume, pan and frequency answer from the remembered value. A primary buffer has neither voice
 * nor samples, so the playback methods refuse it before touching either, while SetFormat and the
 * listener query serve only it. Positions are bytes here and frames in the mixer, with blockAlign
 * converting between them.
 */
#include "platform/audio/MixerSoundBuffer.h"

#include "platform/audio/MixerListener3D.h"
#include "platform/audio/MixerSoundDevice.h"

#include <algorithm>
#include <new>

namespace Platform::Audio {

Result MixerSoundBuffer::Create(MixerSoundDevice* device, const BufferDesc& desc, MixerSoundBuffer** buffer) {
    *buffer = nullptr;
    // Both sizes are treated alike, since algorithm3D is never read here.
    if (desc.size != kBufferDescSize && desc.size != kBufferDescSizeWithout3D) {
        return DSERR_INVALIDPARAM;
    }
    if ((desc.flags & DSBCAPS_PRIMARYBUFFER) != 0) {
        // A primary buffer has no memory of its own, and its format is set later through
        // SetFormat.
        if (desc.bufferBytes != 0 || desc.format != nullptr) {
            return DSERR_INVALIDPARAM;
        }
        auto* primary = new MixerSoundBuffer(device, desc.flags);
        primary->_primary = true;
        *buffer = primary;
        return DS_OK;
    }
    if (desc.format == nullptr || desc.bufferBytes < DSBSIZE_MIN || desc.bufferBytes > DSBSIZE_MAX) {
        return DSERR_INVALIDPARAM;
    }
    const WaveFormatEx& format = *desc.format;
    // This also guarantees a blockAlign of at least 1, which the frame calculations divide by.
    if (!IsPlayablePcm(format)) {
        return DSERR_BADFORMAT;
    }
    // A 3D sound comes from one point: it has to be mono.
    if ((desc.flags & DSBCAPS_CTRL3D) != 0 && format.channels != 1) {
        return DSERR_INVALIDPARAM;
    }
    auto samples = std::make_shared<Mixer::Samples>();
    samples->channels = format.channels;
    samples->bitsPerSample = format.bitsPerSample;
    samples->blockAlign = format.blockAlign;
    try {
        // Fill with silence, which is 0x80 for unsigned 8-bit samples and 0 for 16-bit ones. The
        // size may approach 256 MB, so running out of memory is reported as a result.
        samples->bytes.assign(desc.bufferBytes, format.bitsPerSample == 8 ? 0x80 : 0x00);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    auto* created = new MixerSoundBuffer(device, desc.flags);
    created->_samples = samples;
    created->_formatFrequency = format.samplesPerSec;
    created->_frequency = format.samplesPerSec;
    created->_voice = device->GetMixer().AddVoice(std::move(samples), format.samplesPerSec);
    *buffer = created;
    return DS_OK;
}

// The copy shares the sample bytes, so data written through either buffer is heard in both.
// Volume, pan and frequency are taken over as they are now and then change separately; the new
// voice starts stopped at frame 0, and open locks are not carried over.
Result MixerSoundBuffer::Duplicate(MixerSoundBuffer** duplicate) {
    *duplicate = nullptr;
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    auto* created = new MixerSoundBuffer(_device, _flags);
    created->_samples = _samples;
    created->_formatFrequency = _formatFrequency;
    created->_frequency = _frequency;
    created->_volume = _volume;
    created->_pan = _pan;
    Mixer& mixer = _device->GetMixer();
    created->_voice = mixer.AddVoice(_samples, _frequency);
    // AddVoice took the frequency but starts at full gain, so volume and pan have to be sent as
    // well.
    mixer.SetVolumeAndPan(created->_voice, _volume, _pan);
    *duplicate = created;
    return DS_OK;
}

MixerSoundBuffer::MixerSoundBuffer(MixerSoundDevice* device, std::uint32_t flags) : _device(device), _flags(flags) {
    // The buffer reaches the mixer through the device, so it keeps the device alive for as long as
    // it exists.
    _device->AddRef();
}

MixerSoundBuffer::~MixerSoundBuffer() {
    // The voice has to go first: after Release the device, and the way to its mixer, may be gone.
    // A primary buffer has no voice to remove.
    if (_voice != nullptr) {
        _device->GetMixer().RemoveVoice(_voice);
    }
    _device->Release();
}

// Only the playing bit is ever reported. It clears by itself when a one-shot reaches its end,
// because the mixer stops the voice.
Result MixerSoundBuffer::GetStatus(std::uint32_t* status) {
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    if (status == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *status = _device->GetMixer().IsPlaying(_voice) ? DSBSTATUS_PLAYING : 0;
    return DS_OK;
}

Result MixerSoundBuffer::Restore() {
    // Our sample memory is never taken away, so there is nothing to restore.
    return _primary ? DSERR_INVALIDCALL : DS_OK;
}

// The caller gets a private copy of the range, not the sample memory, so mixing goes on with the
// old bytes until Unlock writes the new ones back. A range that passes the end continues at the
// start as a second part.
Result MixerSoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** audio1, std::uint32_t* bytes1,
                              void** audio2, std::uint32_t* bytes2, std::uint32_t flags) {
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    if (audio1 == nullptr || bytes1 == nullptr || (audio2 != nullptr && bytes2 == nullptr)) {
        return DSERR_INVALIDPARAM;
    }
    *audio1 = nullptr;
    *bytes1 = 0;
    // Both parts are cleared before the range is checked, so a refused lock leaves null pointers
    // and zero counts.
    if (audio2 != nullptr) {
        *audio2 = nullptr;
        *bytes2 = 0;
    }
    const std::uint32_t size = GetSizeBytes();
    Mixer& mixer = _device->GetMixer();
    if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
        // The offset passed in is ignored; the cursor's frame is turned into bytes.
        offset = mixer.GetPosition(_voice) * _samples->blockAlign;
    }
    if ((flags & DSBLOCK_ENTIREBUFFER) != 0) {
        bytes = size;
    }
    if (offset >= size || bytes == 0 || bytes > size) {
        return DSERR_INVALIDPARAM;
    }
    PendingLock lock;
    lock.offset1 = offset;
    // In a 1000-byte buffer, offset 900 with 300 bytes gives 100 bytes here and 200 from the
    // start. A caller that passes no audio2 gets just the first 100.
    lock.bytes1 = std::min(bytes, size - offset);
    lock.bytes2 = audio2 != nullptr ? bytes - lock.bytes1 : 0;
    try {
        lock.copy.resize(std::size_t(lock.bytes1) + lock.bytes2);
        // Making room now means the push_back below cannot run out of memory after the pointers
        // have been handed out.
        _locks.reserve(_locks.size() + 1);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    // The copy starts with the current samples, so bytes the caller leaves untouched are written
    // back as they were read.
    mixer.ReadSamples(*_samples, lock.offset1, lock.copy.data(), lock.bytes1);
    if (lock.bytes2 > 0) {
        mixer.ReadSamples(*_samples, 0, lock.copy.data() + lock.bytes1, lock.bytes2);
    }
    *audio1 = lock.copy.data();
    *bytes1 = lock.bytes1;
    if (audio2 != nullptr) {
        *audio2 = lock.bytes2 > 0 ? lock.copy.data() + lock.bytes1 : nullptr;
        *bytes2 = lock.bytes2;
    }
    // Moving the lock keeps the copy's memory where it is, so the pointers given to the caller
    // stay valid and Unlock can find the entry by them.
    _locks.push_back(std::move(lock));
    return DS_OK;
}

Result MixerSoundBuffer::Unlock(void* audio1, std::uint32_t bytes1, void* audio2, std::uint32_t bytes2) {
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    // Several locks can be open at once; the first pointer tells which one is meant.
    auto it = std::find_if(_locks.begin(), _locks.end(),
                           [audio1](const PendingLock& lock) { return lock.copy.data() == audio1; });
    if (audio1 == nullptr || it == _locks.end()) {
        return DSERR_INVALIDPARAM;
    }
    PendingLock& lock = *it;
    void* second = lock.bytes2 > 0 ? lock.copy.data() + lock.bytes1 : nullptr;
    // The caller may hand back fewer bytes than it locked, and only those are written. A refused
    // call leaves the lock open, so it can be unlocked again with correct arguments.
    if (bytes1 > lock.bytes1 || bytes2 > lock.bytes2 || (bytes2 > 0 && audio2 != second)) {
        return DSERR_INVALIDPARAM;
    }
    Mixer& mixer = _device->GetMixer();
    mixer.WriteSamples(*_samples, lock.offset1, lock.copy.data(), bytes1);
    if (bytes2 > 0) {
        mixer.WriteSamples(*_samples, 0, second, bytes2);
    }
    // Erase last, because lock and second point into this entry.
    _locks.erase(it);
    return DS_OK;
}

Result MixerSoundBuffer::Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) {
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    // A priority is accepted only on a buffer created with DSBCAPS_LOCDEFER, and then it has no
    // effect on mixing.
    if (reserved != 0 || (priority != 0 && (_flags & DSBCAPS_LOCDEFER) == 0)) {
        return DSERR_INVALIDPARAM;
    }
    // Playing does not rewind; a buffer stopped midway goes on from there unless
    // SetCurrentPosition is called.
    _device->GetMixer().Play(_voice, (flags & DSBPLAY_LOOPING) != 0);
    return DS_OK;
}

Result MixerSoundBuffer::Stop() {
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    _device->GetMixer().Stop(_voice);
    return DS_OK;
}

Result MixerSoundBuffer::SetCurrentPosition(std::uint32_t position) {
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    if (position >= GetSizeBytes()) {
        return DSERR_INVALIDPARAM;
    }
    // The division rounds down to a whole frame: byte 10 of 16-bit stereo becomes frame 2, which
    // reads back as byte 8.
    _device->GetMixer().SetPosition(_voice, position / _samples->blockAlign);
    return DS_OK;
}

Result MixerSoundBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    // Both cursors are reported at the same byte, and either pointer may be null.
    const std::uint32_t position = _device->GetMixer().GetPosition(_voice) * _samples->blockAlign;
    if (play != nullptr) {
        *play = position;
    }
    if (write != nullptr) {
        *write = position;
    }
    return DS_OK;
}

// The primary test comes first, so a primary buffer gives DSERR_INVALIDCALL whatever its flags.
// The volume, frequency and pan methods rely on this instead of testing _primary themselves.
Result MixerSoundBuffer::CheckControl(std::uint32_t control) const {
    if (_primary) {
        return DSERR_INVALIDCALL;
    }
    return (_flags & control) != 0 ? DS_OK : DSERR_CONTROLUNAVAIL;
}

Result MixerSoundBuffer::SetVolume(std::int32_t volume) {
    if (const Result checked = CheckControl(DSBCAPS_CTRLVOLUME); Failed(checked)) {
        return checked;
    }
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) {
        return DSERR_INVALIDPARAM;
    }
    _volume = volume;
    // The mixer folds volume and pan into one gain per side, so a change to either has to send
    // both.
    _device->GetMixer().SetVolumeAndPan(_voice, _volume, _pan);
    return DS_OK;
}

Result MixerSoundBuffer::GetVolume(std::int32_t* volume) {
    if (const Result checked = CheckControl(DSBCAPS_CTRLVOLUME); Failed(checked)) {
        return checked;
    }
    if (volume == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *volume = _volume;
    return DS_OK;
}

Result MixerSoundBuffer::SetFrequency(std::uint32_t frequency) {
    if (const Result checked = CheckControl(DSBCAPS_CTRLFREQUENCY); Failed(checked)) {
        return checked;
    }
    // DSBFREQUENCY_ORIGINAL is 0 and would fail the range check, so it is replaced by the format's
    // rate first.
    if (frequency == DSBFREQUENCY_ORIGINAL) {
        frequency = _formatFrequency;
    }
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) {
        return DSERR_INVALIDPARAM;
    }
    _frequency = frequency;
    _device->GetMixer().SetFrequency(_voice, frequency);
    return DS_OK;
}

Result MixerSoundBuffer::GetFrequency(std::uint32_t* frequency) {
    // Reading a setting needs the same creation flag as changing it.
    if (const Result checked = CheckControl(DSBCAPS_CTRLFREQUENCY); Failed(checked)) {
        return checked;
    }
    if (frequency == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *frequency = _frequency;
    return DS_OK;
}

Result MixerSoundBuffer::SetPan(std::int32_t pan) {
    if (const Result checked = CheckControl(DSBCAPS_CTRLPAN); Failed(checked)) {
        return checked;
    }
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) {
        return DSERR_INVALIDPARAM;
    }
    _pan = pan;
    _device->GetMixer().SetVolumeAndPan(_voice, _volume, _pan);
    return DS_OK;
}

Result MixerSoundBuffer::GetPan(std::int32_t* pan) {
    if (const Result checked = CheckControl(DSBCAPS_CTRLPAN); Failed(checked)) {
        return checked;
    }
    if (pan == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *pan = _pan;
    return DS_OK;
}

Result MixerSoundBuffer::SetFormat(const WaveFormatEx* format) {
    if (!_primary) {
        return DSERR_INVALIDCALL;
    }
    if (format == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    // The levels are ordered by number, so only DSSCL_NORMAL, or a level below it, is turned away.
    if (_device->GetCooperativeLevel() < DSSCL_PRIORITY) {
        return DSERR_PRIOLEVELNEEDED;
    }
    if (!IsPlayablePcm(*format)) {
        return DSERR_BADFORMAT;
    }
    // Only rate and channels are passed on. An 8-bit format is accepted too, but the mixer still
    // produces 16-bit frames.
    return _device->SetOutputFormat(format->samplesPerSec, format->channels);
}

Result MixerSoundBuffer::QueryInterface(const Guid& iid, void** object) {
    if (object == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *object = nullptr;
    // The listener is the one interface offered, and only by a primary buffer created with
    // DSBCAPS_CTRL3D. Each successful query makes a new listener whose single reference belongs to
    // the caller.
    if (iid != IID_IDirectSound3DListener || !_primary || (_flags & DSBCAPS_CTRL3D) == 0) {
        return E_NOINTERFACE;
    }
    *object = static_cast<Listener3D*>(new MixerListener3D(_device));
    return DS_OK;
}

} // namespace Platform::Audio
