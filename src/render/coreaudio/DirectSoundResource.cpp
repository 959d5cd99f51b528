/*
 * Plays one decoded sound through its set of buffers and keeps in _playIndex the buffer that the
 * latest Start took. Stop, Update and IsPlaying act on that buffer alone and take -1 to mean that
 * nothing was started, while Unload and IsPaused address the whole sound. The volume is handed
 * over at Start, and a later change reaches the buffer through Update.
 */
#include "render/coreaudio/DirectSoundResource.h"

#include "foundation/core/Debug.h"
#include "platform/audio/DirectSound.h"
#include "render/coreaudio/CSound.h"

CORVANE_IMPLEMENT_CLASS(DirectSoundResource, "TDSR", SoundResource);

DirectSoundResource::DirectSoundResource() = default;

DirectSoundResource::~DirectSoundResource() {
    // Unload has to come before the sound is released, because it stops the buffers through
    // _sound.
    if (GetState() == Loaded) {
        Unload();
    }
    _sound = nullptr;
}

Resources::Resource::State DirectSoundResource::Load() {
    if (Resources::Resource::Load() == Loaded) {
        SetState(Loaded);
    }
    return GetState();
}

void DirectSoundResource::Unload() {
    if (_sound.IsValid()) {
        _sound->StopAll();
    }
    Resources::Resource::Unload();
}

void DirectSoundResource::Start() {
    if (!_sound.IsValid()) {
        return;
    }
    const uint32_t playFlags = _looping ? Platform::Audio::DSBPLAY_LOOPING : 0;
    uint32_t index = 0;
    const Platform::Audio::Result result =
        _sound->Play(_priority, playFlags, static_cast<int32_t>(_volume), 0, 0, &index);
    _playIndex = static_cast<int32_t>(index);
    if (Platform::Audio::Failed(result)) {
        Core::Printf("DirectSoundResource::Start():\tfailed to start 2D sound '%s'\n", GetResourceId().AsCharPtr());
    }
}

void DirectSoundResource::Stop() {
    if (_playIndex != -1) {
        if (_sound.IsValid()) {
            _sound->Stop(static_cast<uint32_t>(_playIndex));
        }
        // Forgetting the index makes IsPlaying answer false at once and turns a second Stop into a
        // no-op.
        _playIndex = -1;
    }
}

void DirectSoundResource::Pause() {
    if (_sound.IsValid()) {
        _sound->Pause(static_cast<uint32_t>(_playIndex));
    }
}

void DirectSoundResource::Resume() {
    if (_sound.IsValid()) {
        _sound->Resume(static_cast<uint32_t>(_playIndex), _priority, _looping ? Platform::Audio::DSBPLAY_LOOPING : 0);
    }
}

void DirectSoundResource::Update() {
    // A volume set while nothing sounds is not lost: Start passes the current one.
    if (_playIndex != -1 && _sound.IsValid() && _sound->IsAnyPlaying()) {
        Platform::Audio::SoundBuffer* buffer = _sound->GetBuffer(static_cast<uint32_t>(_playIndex));
        if (buffer != nullptr) {
            buffer->SetVolume(static_cast<int32_t>(_volume));
        }
    }
}

bool DirectSoundResource::IsPlaying() const {
    if (_playIndex == -1 || !_sound.IsValid()) {
        return false;
    }
    return _sound->IsPlaying(static_cast<uint32_t>(_playIndex));
}

bool DirectSoundResource::IsPaused() const {
    return _sound.IsValid() && _sound->IsPaused();
}
