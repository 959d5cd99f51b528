/*
 * Builds and checks the PCM formats that buffers are made from, opens devices through the current
 * SoundSystem and turns result codes into text.
 */
#include "platform/audio/DirectSound.h"

#include "platform/audio/SoundSystem.h"

namespace Platform::Audio {

WaveFormatEx MakePcmFormat(std::uint16_t channels, std::uint32_t samplesPerSec, std::uint16_t bitsPerSample) {
    WaveFormatEx format;
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = channels;
    format.samplesPerSec = samplesPerSec;
    format.bitsPerSample = bitsPerSample;
    // 16-bit stereo at 44100 Hz gives a blockAlign of 4 and 176400 bytes per second.
    format.blockAlign = static_cast<std::uint16_t>(channels * (bitsPerSample / 8));
    format.avgBytesPerSec = format.blockAlign * samplesPerSec;
    format.size = 0;
    return format;
}

bool IsPlayablePcm(const WaveFormatEx& format) {
    if (format.formatTag != WAVE_FORMAT_PCM) {
        return false;
    }
    if (format.channels != 1 && format.channels != 2) {
        return false;
    }
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
        return false;
    }
    if (format.samplesPerSec < DSBFREQUENCY_MIN || format.samplesPerSec > DSBFREQUENCY_MAX) {
        return false;
    }
    // The mixer steps through sample memory by blockAlign, so a value that disagrees with channels
    // and bits would make it read the wrong bytes. The product cannot overflow: at most 4 *
    // 200000.
    const std::uint32_t blockAlign = format.channels * (format.bitsPerSample / 8u);
    return format.blockAlign == blockAlign && format.avgBytesPerSec == blockAlign * format.samplesPerSec;
}

Result DirectSoundCreate8(const Guid* deviceId, SoundDevice** device) {
    if (device == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *device = nullptr;
    // Apart from the null check above, the result is whatever CreateDevice returns.
    return SoundSystem::GetCurrent()->CreateDevice(deviceId, device);
}

// Codes that share a value share one case, as a second label would not compile: DS_OK comes out as
// "S_OK" and DSERR_INVALIDPARAM as "E_INVALIDARG". The strings are literals, so the caller never
// frees them.
const char* GetResultName(Result result) {
    switch (result) {
    case S_OK: return "S_OK";
    case S_FALSE: return "S_FALSE";
    case DS_NO_VIRTUALIZATION: return "DS_NO_VIRTUALIZATION";
    case E_NOTIMPL: return "E_NOTIMPL";
    case E_NOINTERFACE: return "E_NOINTERFACE";
    case E_FAIL: return "E_FAIL";
    case E_UNEXPECTED: return "E_UNEXPECTED";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case E_INVALIDARG: return "E_INVALIDARG";
    case CO_E_NOTINITIALIZED: return "CO_E_NOTINITIALIZED";
    case DSERR_ALLOCATED: return "DSERR_ALLOCATED";
    case DSERR_CONTROLUNAVAIL: return "DSERR_CONTROLUNAVAIL";
    case DSERR_INVALIDCALL: return "DSERR_INVALIDCALL";
    case DSERR_PRIOLEVELNEEDED: return "DSERR_PRIOLEVELNEEDED";
    case DSERR_BADFORMAT: return "DSERR_BADFORMAT";
    case DSERR_NODRIVER: return "DSERR_NODRIVER";
    case DSERR_BUFFERLOST: return "DSERR_BUFFERLOST";
    default: return "UNKNOWN";
    }
}

} // namespace Platform::Audio
