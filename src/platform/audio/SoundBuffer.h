#pragma once

#include "platform/audio/DirectSound.h"
#include "platform/audio/SoundObject.h"

#include <cstdint>

namespace Platform::Audio {

// A sound buffer (shaped after IDirectSoundBuffer). Secondary buffers are
// static: filled through Lock and Unlock, then played once or looping. Sizes and
// positions are in bytes. A primary buffer only sets the output format and
// hands out the 3D listener; its other calls give DSERR_INVALIDCALL.
class SoundBuffer : public SoundObject {
public:
    // DSBSTATUS_PLAYING from the moment Play returns until Stop, or until a
    // non-looping buffer has played its last frame; DSBSTATUS_BUFFERLOST while
    // the buffer is lost.
    virtual Result GetStatus(std::uint32_t* status) = 0;
    virtual Result Restore() = 0;

    // Locks bytes from offset, wrapping to the start into the second region when
    // audio2 is given (else the lock ends at the end of the buffer). The regions
    // show the current samples; what is written there becomes audible at Unlock.
    virtual Result Lock(std::uint32_t offset, std::uint32_t bytes, void** audio1, std::uint32_t* bytes1,
                        void** audio2, std::uint32_t* bytes2, std::uint32_t flags) = 0;
    // Takes the pointers Lock gave and how many bytes of each region were written.
    virtual Result Unlock(void* audio1, std::uint32_t bytes1, void* audio2, std::uint32_t bytes2) = 0;

    // reserved must be 0, and priority 0 unless the buffer was made with
    // DSBCAPS_LOCDEFER. Playing a playing buffer only changes its looping.
    virtual Result Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) = 0;
    // Keeps the cursor, so a later Play resumes where the sound stopped.
    virtual Result Stop() = 0;

    virtual Result SetCurrentPosition(std::uint32_t position) = 0;
    // The write cursor equals the play cursor: samples are read as they are mixed.
    virtual Result GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) = 0;

    // Hundredths of a decibel, DSBVOLUME_MIN (silence) to DSBVOLUME_MAX (the
    // samples as they are); anything else gives DSERR_INVALIDPARAM. Needs
    // DSBCAPS_CTRLVOLUME.
    virtual Result SetVolume(std::int32_t volume) = 0;
    virtual Result GetVolume(std::int32_t* volume) = 0;
    // Hertz, DSBFREQUENCY_MIN to DSBFREQUENCY_MAX, or DSBFREQUENCY_ORIGINAL for
    // the format's own rate. Needs DSBCAPS_CTRLFREQUENCY.
    virtual Result SetFrequency(std::uint32_t frequency) = 0;
    virtual Result GetFrequency(std::uint32_t* frequency) = 0;
    // Hundredths of a decibel taken off the right (negative) or left (positive)
    // channel. Needs DSBCAPS_CTRLPAN.
    virtual Result SetPan(std::int32_t pan) = 0;
    virtual Result GetPan(std::int32_t* pan) = 0;

    // Primary buffers only, at DSSCL_PRIORITY or above: the output's rate and
    // channels.
    virtual Result SetFormat(const WaveFormatEx* format) = 0;

    // IID_IDirectSound3DListener on a primary buffer made with DSBCAPS_CTRL3D
    // sets *object to a Listener3D* holding one reference for the caller;
    // anything else gives E_NOINTERFACE and a null *object.
    virtual Result QueryInterface(const Guid& iid, void** object) = 0;
};

} // namespace Platform::Audio
