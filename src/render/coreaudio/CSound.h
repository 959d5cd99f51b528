#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Array.h"
#include "platform/audio/DirectSound.h"

#include <cstdint>
#include <vector>

namespace Platform::Audio {
class SoundBuffer;
}

class OggFile;

// One sound decoded whole into buffer 0, with duplicates sharing its samples
// so that several plays can sound at once. Results are Windows result codes;
// an index past the buffers is E_INVALIDARG unless said otherwise. One paused
// flag for the whole sound. Audio thread only.
class CSound : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(CSound);

public:
    // Restores of a lost buffer tried before giving up, 10 ms apart.
    static constexpr int kRestoreAttempts = 5;

    CSound();

    // Decodes the sound into the buffer from its start; with repeat the data
    // is repeated to fill it, else the rest is silence. A closed decoder is
    // reopened for the fill, so a restored buffer gets its samples back.
    virtual Platform::Audio::Result FillBuffer(Platform::Audio::SoundBuffer* buffer, bool repeat);
    // The first buffer that does not play, else a pseudo-random one to restart.
    virtual Platform::Audio::SoundBuffer* PickBuffer(uint32_t* index);
    virtual Platform::Audio::SoundBuffer* GetBuffer(uint32_t index) const;
    // Starts a free buffer from 0; *index tells which.
    virtual Platform::Audio::Result Play(uint32_t priority, uint32_t playFlags, int32_t volume, int32_t frequency,
                                         int32_t pan, uint32_t* index);
    virtual Platform::Audio::Result Stop(uint32_t index);
    virtual Platform::Audio::Result StopAll();
    virtual Platform::Audio::Result Rewind(uint32_t index);
    virtual Platform::Audio::Result RewindAll();
    virtual bool IsPlaying(uint32_t index) const;
    virtual bool IsAnyPlaying() const;
    virtual Platform::Audio::Result Pause(uint32_t index);
    // Continues from where the buffer stopped.
    virtual Platform::Audio::Result Resume(uint32_t index, uint32_t priority, uint32_t playFlags);
    virtual bool IsPaused() const { return _paused; }

    // Takes over one reference on every buffer and fills buffer 0.
    void Setup(const std::vector<Platform::Audio::SoundBuffer*>& buffers, uint32_t bufferBytes,
               const Ptr<OggFile>& decoder, uint32_t bufferCount, uint32_t creationFlags);
    // S_FALSE when the buffer is not lost. A buffer that stays lost after
    // kRestoreAttempts gives DSERR_BUFFERLOST and *restored false.
    Platform::Audio::Result RestoreLost(Platform::Audio::SoundBuffer* buffer, bool* restored);

    uint32_t GetBufferBytes() const { return _bufferBytes; }
    uint32_t GetBufferCount() const { return _bufferCount; }
    uint32_t GetCreationFlags() const { return _creationFlags; }
    const Ptr<OggFile>& GetDecoder() const { return _decoder; }

protected:
    // Releases every buffer.
    ~CSound() override;

private:
    Ptr<OggFile> _decoder;
    Util::Array<Platform::Audio::SoundBuffer*> _buffers;
    uint32_t _bufferBytes = 0;
    uint32_t _bufferCount = 0;
    uint32_t _creationFlags = 0;
    bool _paused = false;
};

CORVANE_REGISTER_CLASS(CSound);
