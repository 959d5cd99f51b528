#pragma once

#include <cstdint>

// Types, codes and the device entry point of our DirectSound-shaped sound layer.
// The names and values follow the DirectSound calls the sound code makes, so that
// code reads as written for DirectSound while it runs on our mixer.
namespace Platform::Audio {

class SoundDevice;

// Windows-style result codes: negative values are failures.
using Result = std::int32_t;

constexpr bool Succeeded(Result result) { return result >= 0; }
constexpr bool Failed(Result result) { return result < 0; }

constexpr Result S_OK = 0;
constexpr Result S_FALSE = 1;
constexpr Result DS_OK = S_OK;
constexpr Result DS_NO_VIRTUALIZATION = 0x0878000A;
constexpr Result E_NOTIMPL = static_cast<Result>(0x80004001u);
constexpr Result E_NOINTERFACE = static_cast<Result>(0x80004002u);
constexpr Result E_FAIL = static_cast<Result>(0x80004005u);
constexpr Result E_UNEXPECTED = static_cast<Result>(0x8000FFFFu);
constexpr Result E_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);
constexpr Result E_INVALIDARG = static_cast<Result>(0x80070057u);
constexpr Result CO_E_NOTINITIALIZED = static_cast<Result>(0x800401F0u);
constexpr Result DSERR_ALLOCATED = static_cast<Result>(0x8878000Au);
constexpr Result DSERR_CONTROLUNAVAIL = static_cast<Result>(0x8878001Eu);
constexpr Result DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr Result DSERR_INVALIDCALL = static_cast<Result>(0x88780032u);
constexpr Result DSERR_GENERIC = E_FAIL;
constexpr Result DSERR_PRIOLEVELNEEDED = static_cast<Result>(0x88780046u);
constexpr Result DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr Result DSERR_BADFORMAT = static_cast<Result>(0x88780064u);
constexpr Result DSERR_UNSUPPORTED = E_NOTIMPL;
constexpr Result DSERR_NODRIVER = static_cast<Result>(0x88780078u);
constexpr Result DSERR_NOINTERFACE = E_NOINTERFACE;
constexpr Result DSERR_BUFFERLOST = static_cast<Result>(0x88780096u);

// Cooperative levels.
constexpr std::uint32_t DSSCL_NORMAL = 1;
constexpr std::uint32_t DSSCL_PRIORITY = 2;
constexpr std::uint32_t DSSCL_EXCLUSIVE = 3;
constexpr std::uint32_t DSSCL_WRITEPRIMARY = 4;

// Buffer creation flags (the ones our sound code uses; other bits are accepted
// and have no effect).
constexpr std::uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr std::uint32_t DSBCAPS_CTRL3D = 0x10;
constexpr std::uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr std::uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr std::uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr std::uint32_t DSBCAPS_LOCDEFER = 0x40000;

constexpr std::uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr std::uint32_t DSBSTATUS_BUFFERLOST = 0x2;

constexpr std::uint32_t DSBPLAY_LOOPING = 0x1;

constexpr std::uint32_t DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr std::uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

constexpr std::int32_t DSBVOLUME_MIN = -10000;
constexpr std::int32_t DSBVOLUME_MAX = 0;
constexpr std::int32_t DSBPAN_LEFT = -10000;
constexpr std::int32_t DSBPAN_CENTER = 0;
constexpr std::int32_t DSBPAN_RIGHT = 10000;
constexpr std::uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr std::uint32_t DSBFREQUENCY_MIN = 100;
constexpr std::uint32_t DSBFREQUENCY_MAX = 200000;
constexpr std::uint32_t DSBSIZE_MIN = 4;
constexpr std::uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    bool operator==(const Guid&) const = default;
};

constexpr Guid GUID_NULL{};
// Asks a 3D primary buffer for its listener (QueryInterface).
constexpr Guid IID_IDirectSound3DListener{0x434f5256, 0x3344, 0x4c53, {'L', 'i', 's', 't', 'e', 'n', 'e', 'r'}};

// The window a device cooperates with; the layer only checks that there is one.
using WindowHandle = const void*;

struct WaveFormatEx {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t size = 0;  // extra bytes after the structure: none for PCM
};

// A PCM format with its derived fields filled in.
WaveFormatEx MakePcmFormat(std::uint16_t channels, std::uint32_t samplesPerSec, std::uint16_t bitsPerSample);
// Plain PCM we can mix: 1 or 2 channels, 8 or 16 bits, 100 to 200000 Hz, derived
// fields consistent.
bool IsPlayablePcm(const WaveFormatEx& format);

// The sizes a buffer description may declare: the full one and the older one
// without the 3D algorithm.
constexpr std::uint32_t kBufferDescSize = 36;
constexpr std::uint32_t kBufferDescSizeWithout3D = 20;

struct BufferDesc {
    std::uint32_t size = kBufferDescSize;
    std::uint32_t flags = 0;
    std::uint32_t bufferBytes = 0;
    std::uint32_t reserved = 0;
    const WaveFormatEx* format = nullptr;
    Guid algorithm3D = GUID_NULL;
};

// Creates a device on the default output of the current sound system (the SDL
// output unless a test installed another one). A device id other than null, or
// no usable output, gives DSERR_NODRIVER and leaves *device null.
Result DirectSoundCreate8(const Guid* deviceId, SoundDevice** device);

// The symbolic name of a result code ("DSERR_BUFFERLOST"), or "UNKNOWN".
const char* GetResultName(Result result);

} // namespace Platform::Audio
