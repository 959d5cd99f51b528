/*
 * Owns the sound device and builds CSound objects from Ogg files. OpenDevice must succeed first,
 * as the other calls return CO_E_NOTINITIALIZED without a device. Create opens a decoder, sizes
 * and makes one real buffer, duplicates it for simultaneous plays, then hands buffers and decoder
 * to a new CSound. When Create returns a failure, _lastFailure holds the reason in words, and
 * success clears it.
 */
#include "render/coreaudio/CSoundManager.h"

#include "foundation/core/Debug.h"
#include "platform/audio/Listener3D.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"
#include "render/coreaudio/CSound.h"
#include "render/coreaudio/DirectSoundServer.h"
#include "render/coreaudio/OggFile.h"

#include <vector>

CORVANE_IMPLEMENT_CLASS(CSoundManager, "ACSM", Core::RefCounted);

namespace DS = Platform::Audio;

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager() {
    if (_device != nullptr) {
        _device->Release();
    }
}

DS::Result CSoundManager::OpenDevice(DS::WindowHandle window, uint32_t cooperativeLevel) {
    // Opening again replaces the device; the old one is released first and the pointer cleared, so
    // a failed creation does not leave it pointing at a released device.
    if (_device != nullptr) {
        _device->Release();
        _device = nullptr;
    }
    DS::Result result = DS::DirectSoundCreate8(nullptr, &_device);
    if (DS::Failed(result)) {
        return result;
    }
    result = _device->SetCooperativeLevel(window, cooperativeLevel);
    // Other success codes are folded into S_OK.
    return DS::Failed(result) ? result : DS::S_OK;
}

DS::Result CSoundManager::SetPrimaryFormat(uint32_t channels, uint32_t samplesPerSecond, uint32_t bitsPerSample) {
    if (_device == nullptr) {
        return DS::CO_E_NOTINITIALIZED;
    }
    DS::BufferDesc desc;
    // A primary buffer is described by its flag alone; its format is set afterwards through
    // SetFormat.
    desc.flags = DS::DSBCAPS_PRIMARYBUFFER;
    DS::SoundBuffer* primary = nullptr;
    DS::Result result = _device->CreateSoundBuffer(&desc, &primary);
    if (DS::Failed(result)) {
        return result;
    }
    DS::WaveFormatEx format;
    format.formatTag = DS::WAVE_FORMAT_PCM;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = samplesPerSecond;
    format.bitsPerSample = static_cast<uint16_t>(bitsPerSample);
    // Bytes for one sample over all channels: 16 bits and 2 channels give 4, and at 44100 samples
    // per second the next line gives 176400 bytes.
    format.blockAlign = static_cast<uint16_t>(bitsPerSample / 8 * channels);
    format.avgBytesPerSec = format.blockAlign * samplesPerSecond;
    format.size = 0;
    result = primary->SetFormat(&format);
    primary->Release();
    return DS::Failed(result) ? result : DS::S_OK;
}

DS::Result CSoundManager::QueryListener3D(DS::Listener3D** listener) {
    if (listener == nullptr) {
        return DS::E_INVALIDARG;
    }
    if (_device == nullptr) {
        return DS::CO_E_NOTINITIALIZED;
    }
    *listener = nullptr;
    DS::BufferDesc desc;
    desc.flags = DS::DSBCAPS_CTRL3D | DS::DSBCAPS_PRIMARYBUFFER;
    DS::SoundBuffer* primary = nullptr;
    DS::Result result = _device->CreateSoundBuffer(&desc, &primary);
    if (DS::Failed(result)) {
        return result;
    }
    void* object = nullptr;
    result = primary->QueryInterface(DS::IID_IDirectSound3DListener, &object);
    *listener = static_cast<DS::Listener3D*>(object);
    // The listener obtained by QueryInterface carries its own reference, which the caller must
    // release, so the primary buffer's can go here.
    primary->Release();
    return DS::Failed(result) ? result : DS::S_OK;
}

namespace {

// The buffer bytes for a file: its sound-list entry, trusted as shipped, else
// the whole decoded size (an estimate would cut some sounds off and give loops
// a silent tail). Negative entries never grow into huge unsigned sizes.
uint32_t CSoundManagerBufferBytes(const Util::String& fileName, OggFile& decoder) {
    const DirectSoundServer* server = DirectSoundServer::Instance();
    // A result of 0, or no server at all, means no usable entry, and the decoder then measures the
    // file.
    const int64_t listed = server != nullptr ? server->LookupSoundSize(fileName.ExtractFileName()) : 0;
    int64_t size = listed;
    if (listed == 0) {
        size = decoder.MeasureDecodedSize();
        Core::Printf("CSoundManager::Create(): no sound-list entry for '%s'; decoded it whole: %lld bytes\n",
                     fileName.AsCharPtr(), static_cast<long long>(size));
    }
    // Raises small, zero and negative sizes to the minimum while the value is still signed; the
    // cast below therefore sees only positive ones, capped at UINT32_MAX.
    if (size <= static_cast<int64_t>(CSoundManager::kMinBufferBytes)) {
        size = CSoundManager::kMinBufferBytes;
    }
    return size > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(size);
}

} // namespace

DS::Result CSoundManager::Create(Ptr<CSound>& sound, Util::String fileName, uint32_t creationFlags,
                                 const DS::Guid& algorithm3D, uint32_t bufferCount) {
    // The reason is written before each check, so an early return already carries the right one.
    _lastFailure = "no sound device";
    if (_device == nullptr) {
        return DS::CO_E_NOTINITIALIZED;
    }
    _lastFailure = "no file name or no buffer";
    if (fileName.IsEmpty() || bufferCount < 1) {
        return DS::E_INVALIDARG;
    }
    const Util::String extension = fileName.GetFileExtension();
    // Only "ogg" gets past these two checks; anything else ends in Core::Error.
    if (extension == "wav") {
        Core::Error("Bad format!");
    }
    if (extension != "ogg") {
        Core::Error("CSoundManager::Create(): Audio file format not supported: %s\n", fileName.AsCharPtr());
    }
    Ptr<OggFile> decoder = OggFile::Create();
    if (!decoder->Open(fileName)) {
        _lastFailure = decoder->GetFailure();
        return DS::E_INVALIDARG;
    }

    std::vector<DS::SoundBuffer*> buffers;
    // Buffers made before a failure are released with the decoder.
    auto fail = [&](DS::Result failure) {
        Core::Printf("TirrelAudio::CSoundManager::CreateFromFile(): Failed to open wav file");
        _lastFailure = "the sound device refused a buffer for it";
        for (DS::SoundBuffer* buffer : buffers) {
            buffer->Release();
        }
        decoder->Close();
        return failure;
    };

    DS::BufferDesc desc;
    desc.flags = creationFlags;
    desc.bufferBytes = CSoundManagerBufferBytes(fileName, *decoder);
    desc.format = decoder->GetFormat();
    desc.algorithm3D = algorithm3D;
    DS::SoundBuffer* first = nullptr;
    const DS::Result created = _device->CreateSoundBuffer(&desc, &first);
    if (DS::Failed(created)) {
        Core::Printf("CSoundManager::Create(): CreateSoundBuffer for '%s' failed! Error code = %x. Make sure you do "
                     "not try to play a stereo sound as 3D sound!",
                     fileName.AsCharPtr(), static_cast<unsigned>(created));
        return fail(created);
    }
    // Listed as soon as it exists, so that a later failed duplicate also releases it.
    buffers.push_back(first);
    // Starts at 1 because the first buffer counts: a bufferCount of 3 makes one buffer and two
    // duplicates.
    for (uint32_t i = 1; i < bufferCount; ++i) {
        DS::SoundBuffer* duplicate = nullptr;
        const DS::Result result = _device->DuplicateSoundBuffer(first, &duplicate);
        if (DS::Failed(result)) {
            // The trace without its message box: the audio thread must not block on a dialog.
            Core::Printf("%s(%d): %s (0x%x) CSoundManager::Create(): DuplicateSoundBuffer\n", __FILE__, __LINE__,
                         DS::GetResultName(result), static_cast<unsigned>(result));
            return fail(result);
        }
        buffers.push_back(duplicate);
    }

    Ptr<CSound> made = CSound::Create();
    // Setup takes over the buffer references, so they are not released here. It runs while the
    // decoder is still open, sparing the first fill a reopen; the sound keeps the closed decoder
    // and reopens it by file name when a lost buffer must be refilled.
    made->Setup(buffers, desc.bufferBytes, decoder, bufferCount, creationFlags);
    decoder->Close();
    _lastFailure = Util::String();
    // The caller's pointer is assigned only on success, so a failed Create leaves it as it was.
    sound = made;
    // DS_NO_VIRTUALIZATION is a success code saying that another 3D algorithm was substituted; it
    // is passed on so the caller can tell.
    return created == DS::DS_NO_VIRTUALIZATION ? DS::DS_NO_VIRTUALIZATION : DS::S_OK;
}
