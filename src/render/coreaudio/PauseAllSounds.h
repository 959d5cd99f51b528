#pragma once

#include "foundation/messaging/Message.h"

namespace Audio {

// Pauses music, ambient sound and the current effect and holds the sound
// server's frame work (true), or resumes music and ambient sound unless muted
// (false).
class PauseAllSounds : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::PauseAllSounds);
    CORVANE_DECLARE_MSGID;

public:
    PauseAllSounds();

    void SetPause(bool pause) { _pause = pause; }
    bool GetPause() const { return _pause; }

protected:
    ~PauseAllSounds() override;

private:
    bool _pause = true;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::PauseAllSounds);
