#pragma once

#include "foundation/math/float4.h"
#include "foundation/messaging/Message.h"

namespace BaseGameFeature {

// Asks an entity to go to a position, stopping within a distance of it.
class MoveGoto : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::MoveGoto);
    CORVANE_DECLARE_MSGID;

public:
    MoveGoto();

    Math::float4 position{0.0f, 0.0f, 0.0f, 0.0f};
    float distance = 0.5f;

protected:
    ~MoveGoto() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::MoveGoto);
