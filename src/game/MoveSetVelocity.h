#pragma once

#include "foundation/messaging/Message.h"

namespace BaseGameFeature {

// Sets the velocity of an entity's moves.
class MoveSetVelocity : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::MoveSetVelocity);
    CORVANE_DECLARE_MSGID;

public:
    MoveSetVelocity();

    float velocity = 1.0f;

protected:
    ~MoveSetVelocity() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::MoveSetVelocity);
