#pragma once

#include "foundation/messaging/Message.h"

namespace Audio {

// Stops the current ambient sound.
class StopAmbient : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::StopAmbient);
    CORVANE_DECLARE_MSGID;

public:
    StopAmbient();

protected:
    ~StopAmbient() override;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::StopAmbient);
