#pragma once

#include "foundation/messaging/Message.h"
#include "foundation/util/String.h"

namespace Audio {

// Pauses (resume false) or resumes the current "music", the current "ambient"
// sound, or for any other name the current sound effect.
class PauseSound : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::PauseSound);
    CORVANE_DECLARE_MSGID;

public:
    PauseSound();

    void SetResume(bool resume) { _resume = resume; }
    bool GetResume() const { return _resume; }
    void SetSound(const Util::String& sound) { _sound = sound; }
    const Util::String& GetSound() const { return _sound; }

protected:
    ~PauseSound() override;

private:
    bool _resume = false;
    Util::String _sound;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::PauseSound);
