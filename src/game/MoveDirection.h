#pragma once

#include "foundation/math/float4.h"
#include "foundation/messaging/Message.h"

namespace BaseGameFeature {

// Asks an entity to move in a direction at a velocity.
class MoveDirection : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::MoveDirection);
    CORVANE_DECLARE_MSGID;

public:
    MoveDirection();

    Math::float4 direction{1.0f, 0.0f, 0.0f, 0.0f};
    float velocity = 1.0f;
    bool cameraRelative = false;

protected:
    ~MoveDirection() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::MoveDirection);
