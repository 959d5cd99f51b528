#pragma once

#include "render/coreaudio/PlaySoundBase.h"

#include <cstdint>

namespace Audio {

// Loads the sound if needed, files it under its category and starts it; music
// cross-fades from the current music. Only the looping flag and the category
// code are acted on; the other fields travel for the sender.
class PlayWave : public PlaySoundBase {
    CORVANE_DECLARE_CLASS(Audio::PlayWave);
    CORVANE_DECLARE_MSGID;

public:
    PlayWave();

    void SetCount(int32_t count) { _count = count; }
    int32_t GetCount() const { return _count; }
    void SetGain(float gain) { _gain = gain; }
    float GetGain() const { return _gain; }
    void SetOffset(float offset) { _offset = offset; }
    float GetOffset() const { return _offset; }
    void SetStream(bool stream) { _stream = stream; }
    bool GetStream() const { return _stream; }
    void SetLooping(bool looping) { _looping = looping; }
    bool GetLooping() const { return _looping; }
    // A CategoryCode; other values keep the category the sound already has.
    void SetCategory(int32_t category) { _category = category; }
    int32_t GetCategory() const { return _category; }
    void SetEffectFlag(bool effectFlag) { _effectFlag = effectFlag; }
    bool GetEffectFlag() const { return _effectFlag; }

protected:
    ~PlayWave() override;

private:
    int32_t _count = 1;
    float _gain = 1.0f;
    float _offset = 0.0f;
    bool _stream = false;
    bool _looping = false;
    int32_t _category = MusicCode;
    bool _effectFlag = false;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::PlayWave);
