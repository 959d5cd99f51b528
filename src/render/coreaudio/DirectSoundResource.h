#pragma once

#include "render/coreaudio/SoundResource.h"

class CSound;

// A sound file decoded whole into a DirectSound sound of voiceCount buffers.
// Each start takes a free buffer (or restarts one), and the resource follows
// the buffer of its latest start. Audio thread only.
class DirectSoundResource : public SoundResource {
    CORVANE_DECLARE_CLASS(DirectSoundResource);

public:
    DirectSoundResource();

    State Load() override;
    // Stops every buffer; the sound itself stays until the resource goes.
    void Unload() override;
    void Start() override;
    void Stop() override;
    // Applies the volume to the buffer of the latest start.
    void Update() override;
    // False once stopped, even while an earlier start still sounds.
    bool IsPlaying() const override;
    virtual void Pause();
    virtual void Resume();
    virtual bool IsPaused() const;

    const Ptr<CSound>& GetSound() const { return _sound; }
    Ptr<CSound>& GetSoundSlot() { return _sound; }
    int32_t GetPlayIndex() const { return _playIndex; }

protected:
    ~DirectSoundResource() override;

private:
    Ptr<CSound> _sound;
    int32_t _playIndex = -1;
};

CORVANE_REGISTER_CLASS(DirectSoundResource);
