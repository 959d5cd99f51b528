#pragma once

#include "platform/audio/DirectSound.h"
#include "platform/audio/SoundObject.h"

#include <cstdint>

namespace Platform::Audio {

class SoundBuffer;

// The sound device (shaped after IDirectSound8). A device and its buffers may be
// used from one thread at a time; mixing runs on the output's own thread.
// Buffers keep their device alive, so releasing the device before its buffers
// is safe: the output stops with the last of them.
class SoundDevice : public SoundObject {
public:
    // A null window or a level outside DSSCL_NORMAL..DSSCL_WRITEPRIMARY gives
    // DSERR_INVALIDPARAM.
    virtual Result SetCooperativeLevel(WindowHandle window, std::uint32_t level) = 0;

    // A primary buffer (DSBCAPS_PRIMARYBUFFER, no bytes, no format) or a static
    // secondary buffer of desc->bufferBytes zero bytes in desc->format. On success
    // *buffer holds one reference for the caller; on failure it is null.
    virtual Result CreateSoundBuffer(const BufferDesc* desc, SoundBuffer** buffer) = 0;

    // A buffer sharing the samples of original, with its own cursor, status,
    // volume, pan and frequency (the latter three copied from original). Only
    // secondary buffers of this device can be duplicated.
    virtual Result DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** duplicate) = 0;
};

} // namespace Platform::Audio
