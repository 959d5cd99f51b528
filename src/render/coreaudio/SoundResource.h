#pragma once

#include "render/Resource.h"

#include <cstdint>

// A sound as the sound server keeps it: how many plays may sound at once,
// whether it loops, and the volume and category the server writes into it.
// The base plays nothing.
class SoundResource : public Resources::Resource {
    CORVANE_DECLARE_CLASS(SoundResource);

public:
    SoundResource();

    virtual void Start();
    virtual void Stop();
    virtual void Update();
    virtual bool IsPlaying() const;

    void SetVoiceCount(int32_t voiceCount) { _voiceCount = voiceCount; }
    int32_t GetVoiceCount() const { return _voiceCount; }
    void SetLooping(bool looping) { _looping = looping; }
    bool IsLooping() const { return _looping; }
    void SetPriority(uint32_t priority) { _priority = priority; }
    uint32_t GetPriority() const { return _priority; }
    // Hundredths of a decibel, truncated to an integer where it is applied.
    void SetVolume(float volume) { _volume = volume; }
    float GetVolume() const { return _volume; }
    // The sound server's category index.
    void SetCategory(int32_t category) { _category = category; }
    int32_t GetCategory() const { return _category; }

protected:
    // Unloads a loaded resource.
    ~SoundResource() override;

    int32_t _voiceCount = 5;
    bool _looping = false;
    uint32_t _priority = 0;
    float _volume = 1.0f;
    int32_t _category = 0;
};

CORVANE_REGISTER_CLASS(SoundResource);
