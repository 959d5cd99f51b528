#pragma once

#include "foundation/messaging/Message.h"

namespace Audio {

// Stops the current sound effect.
class StopEffect : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Audio::StopEffect);
    CORVANE_DECLARE_MSGID;

public:
    StopEffect();

protected:
    ~StopEffect() override;
};

} // namespace Audio

CORVANE_REGISTER_CLASS(Audio::StopEffect);
