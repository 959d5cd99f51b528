#pragma once

#include "foundation/messaging/Message.h"

namespace Audio {

// Stops the current music at once and forgets its name; a running cross-fade still completes.
class StopMusic : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::StopMusic);
    CORVANE_DECLARE_MSGID;

public:
    StopMusic();

protected:
    ~StopMusic() override;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::StopMusic);
