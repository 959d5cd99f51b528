#pragma once

#include "foundation/messaging/Message.h"

namespace Audio {

// Stops every playing sound except the music.
class StopAllSounds : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::StopAllSounds);
    CORVANE_DECLARE_MSGID;

public:
    StopAllSounds();

protected:
    ~StopAllSounds() override;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::StopAllSounds);
