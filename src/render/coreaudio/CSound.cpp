/*
 * Plays one decoded sound through a set of buffers. Setup comes first: it takes the buffers and
 * the decoder and fills buffer 0. Play then picks a buffer, restores and refills it if its memory
 * was lost, sets its controls and starts it from 0. The index it hands out lets Stop, Pause,
 * Resume and Rewind reach the same buffer later. The paused flag covers the whole sound, so Pause
 * or Resume on one index changes it for the others too.
 */
#include "render/coreaudio/CSound.h"

#include "foundation/timing/Time.h"
#include "platform/RandomSource.h"
#include "platform/audio/SoundBuffer.h"
#include "render/coreaudio/OggFile.h"

#include <cstring>

CORVANE_IMPLEMENT_CLASS(CSound, "CSND", Core::RefCounted);

namespace DS = Platform::Audio;

CSound::CSound() = default;

CSound::~CSound() {
    // Gives back the one reference per buffer that Setup took over.
    for (DS::SoundBuffer* buffer : _buffers) {
        if (buffer != nullptr) {
            buffer->Release();
        }
    }
    _buffers.Clear();
    _decoder = nullptr;
}

void CSound::Setup(const std::vector<DS::SoundBuffer*>& buffers, uint32_t bufferBytes, const Ptr<OggFile>& decoder,
                   uint32_t bufferCount, uint32_t creationFlags) {
    // With no buffers a new object keeps its count of 0, and Play then returns E_FAIL.
    if (buffers.empty()) {
        return;
    }
    for (DS::SoundBuffer* buffer : buffers) {
        _buffers.Append(buffer);
    }
    _bufferBytes = bufferBytes;
    _bufferCount = bufferCount;
    _creationFlags = creationFlags;
    _decoder = decoder;
    // The fill reads _decoder and _bufferBytes, so both must be set before it.
    FillBuffer(_buffers[0], false);
}

DS::Result CSound::RestoreLost(DS::SoundBuffer* buffer, bool* restored) {
    if (buffer == nullptr) {
        return DS::CO_E_NOTINITIALIZED;
    }
    if (restored != nullptr) {
        *restored = false;
    }
    uint32_t status = 0;
    const DS::Result result = buffer->GetStatus(&status);
    if (DS::Failed(result)) {
        return result;
    }
    if ((status & DS::DSBSTATUS_BUFFERLOST) == 0) {
        // S_FALSE is a success code, so callers testing Failed carry on with a buffer that was
        // never lost.
        return DS::S_FALSE;
    }
    // A few short tries: a buffer that stays lost leaves the sound silent
    // rather than holding the audio thread.
    for (int attempt = 0; attempt < kRestoreAttempts; ++attempt) {
        if (buffer->Restore() != DS::DSERR_BUFFERLOST) {
            if (restored != nullptr) {
                *restored = true;
            }
            return DS::S_OK;
        }
        Timing::Sleep(0.01);
    }
    return DS::DSERR_BUFFERLOST;
}

DS::Result CSound::FillBuffer(DS::SoundBuffer* buffer, bool repeat) {
    if (!_decoder.IsValid() || buffer == nullptr) {
        return DS::CO_E_NOTINITIALIZED;
    }
    DS::Result result = RestoreLost(buffer, nullptr);
    if (DS::Failed(result)) {
        return result;
    }
    // Remembers whether the decoder was closed on entry, so the exits below close only what was
    // opened here.
    const bool reopened = !_decoder->IsOpen();
    if (reopened && !_decoder->Open(_decoder->GetFileName())) {
        return DS::E_FAIL;
    }
    void* region = nullptr;
    uint32_t length = 0;
    // The locked range starts at 0 and does not wrap, so no second region is asked for.
    result = buffer->Lock(0, _bufferBytes, &region, &length, nullptr, nullptr, 0);
    if (DS::Failed(result)) {
        if (reopened) {
            _decoder->Close();
        }
        return result;
    }
    uint8_t* bytes = static_cast<uint8_t*>(region);
    // Measuring the size or an earlier fill may have left the decoder past the start.
    _decoder->Rewind();
    uint32_t filled = _decoder->Read(bytes, length);
    if (filled == 0) {
        std::memset(bytes, 0, length);
    } else if (filled < length) {
        if (repeat) {
            // Each pass decodes from the start again: 4000 bytes of sound in a 10000-byte buffer
            // go in as 4000, 4000 and 2000. A read of 0 ends the loop, which could not progress.
            while (filled < length) {
                _decoder->Rewind();
                const uint32_t n = _decoder->Read(bytes + filled, length - filled);
                if (n == 0) {
                    break;
                }
                filled += n;
            }
        } else {
            std::memset(bytes + filled, 0, length - filled);
        }
    }
    buffer->Unlock(region, length, nullptr, 0);
    if (reopened) {
        _decoder->Close();
    }
    return DS::S_OK;
}

DS::SoundBuffer* CSound::PickBuffer(uint32_t* index) {
    // The lowest free index wins, and null slots are skipped.
    for (uint32_t i = 0; i < static_cast<uint32_t>(_buffers.Size()); ++i) {
        DS::SoundBuffer* buffer = _buffers[static_cast<int>(i)];
        if (buffer == nullptr) {
            continue;
        }
        uint32_t status = 0;
        buffer->GetStatus(&status);
        if ((status & DS::DSBSTATUS_PLAYING) == 0) {
            *index = i;
            return buffer;
        }
    }
    // Keeps the modulo below from dividing by zero; with 4 buffers a random 10 picks index 2.
    if (_bufferCount == 0) {
        return nullptr;
    }
    *index = Platform::RandomSource::Current().NextU32() % _bufferCount;
    return GetBuffer(*index);
}

DS::SoundBuffer* CSound::GetBuffer(uint32_t index) const {
    if (index >= _bufferCount || index >= static_cast<uint32_t>(_buffers.Size())) {
        return nullptr;
    }
    return _buffers[static_cast<int>(index)];
}

DS::Result CSound::Play(uint32_t priority, uint32_t playFlags, int32_t volume, int32_t frequency, int32_t pan,
                        uint32_t* index) {
    uint32_t picked = 0;
    DS::SoundBuffer* buffer = PickBuffer(&picked);
    if (index != nullptr) {
        *index = picked;
    }
    if (buffer == nullptr) {
        return DS::E_FAIL;
    }
    bool restored = false;
    DS::Result result = RestoreLost(buffer, &restored);
    if (DS::Failed(result)) {
        return result;
    }
    // Restoring brings back the memory but not the samples, so they are decoded again before the
    // buffer plays.
    if (restored) {
        result = FillBuffer(buffer, false);
        if (DS::Failed(result)) {
            return result;
        }
    }
    // DirectSound refuses a control the buffer was not created with, so each setting is sent only
    // when its creation flag is present. A frequency of -1 leaves the current rate alone.
    if (_creationFlags & DS::DSBCAPS_CTRLVOLUME) {
        buffer->SetVolume(volume);
    }
    if (frequency != -1 && (_creationFlags & DS::DSBCAPS_CTRLFREQUENCY)) {
        buffer->SetFrequency(static_cast<uint32_t>(frequency));
    }
    if (_creationFlags & DS::DSBCAPS_CTRLPAN) {
        buffer->SetPan(pan);
    }
    // The picked buffer may still be playing or have stopped midway; going to 0 makes it start
    // over.
    buffer->SetCurrentPosition(0);
    _paused = false;
    return buffer->Play(0, priority, playFlags);
}

DS::Result CSound::Stop(uint32_t index) {
    DS::SoundBuffer* buffer = GetBuffer(index);
    return buffer == nullptr ? DS::E_INVALIDARG : buffer->Stop();
}

DS::Result CSound::StopAll() {
    DS::Result result = DS::S_OK;
    for (DS::SoundBuffer* buffer : _buffers) {
        if (buffer != nullptr) {
            // One failure does not keep the others from being stopped. The OR preserves the
            // failure bit, so test the result with Failed rather than against a single code.
            result |= buffer->Stop();
        }
    }
    _paused = false;
    return result;
}

DS::Result CSound::Rewind(uint32_t index) {
    DS::SoundBuffer* buffer = GetBuffer(index);
    if (buffer == nullptr) {
        return DS::E_INVALIDARG;
    }
    _paused = false;
    return buffer->SetCurrentPosition(0);
}

DS::Result CSound::RewindAll() {
    DS::Result result = DS::S_OK;
    for (DS::SoundBuffer* buffer : _buffers) {
        if (buffer != nullptr) {
            result |= buffer->SetCurrentPosition(0);
        }
    }
    _paused = false;
    return result;
}

bool CSound::IsPlaying(uint32_t index) const {
    DS::SoundBuffer* buffer = GetBuffer(index);
    if (buffer == nullptr) {
        return false;
    }
    uint32_t status = 0;
    buffer->GetStatus(&status);
    return (status & DS::DSBSTATUS_PLAYING) != 0;
}

bool CSound::IsAnyPlaying() const {
    for (DS::SoundBuffer* buffer : _buffers) {
        uint32_t status = 0;
        // A buffer whose status cannot be read counts as not playing.
        if (buffer != nullptr && DS::Succeeded(buffer->GetStatus(&status)) && (status & DS::DSBSTATUS_PLAYING)) {
            return true;
        }
    }
    return false;
}

DS::Result CSound::Pause(uint32_t index) {
    DS::SoundBuffer* buffer = GetBuffer(index);
    if (buffer == nullptr) {
        return DS::E_INVALIDARG;
    }
    _paused = true;
    // DirectSound keeps the play position on Stop, which is what lets Resume go on from there.
    return buffer->Stop();
}

DS::Result CSound::Resume(uint32_t index, uint32_t priority, uint32_t playFlags) {
    DS::SoundBuffer* buffer = GetBuffer(index);
    if (buffer == nullptr) {
        return DS::E_INVALIDARG;
    }
    _paused = false;
    return buffer->Play(0, priority, playFlags);
}
