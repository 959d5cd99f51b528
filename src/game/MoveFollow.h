#pragma once

#include "foundation/messaging/Message.h"

#include <cstdint>

namespace BaseGameFeature {

// Asks an entity to follow another (its unique id) at a distance.
class MoveFollow : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::MoveFollow);
    CORVANE_DECLARE_MSGID;

public:
    MoveFollow();

    uint32_t targetEntityId = 0;
    float distance = 1.0f;

protected:
    ~MoveFollow() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::MoveFollow);
