#pragma once

#include "foundation/messaging/Message.h"

namespace BaseGameFeature {

// Asks an entity to turn by an angle.
class MoveRotate : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::MoveRotate);
    CORVANE_DECLARE_MSGID;

public:
    MoveRotate();

    float angle = 0.0f;

protected:
    ~MoveRotate() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::MoveRotate);
