#pragma once

#include "foundation/messaging/Message.h"

namespace BaseGameFeature {

// Asks an entity to stop moving.
class MoveStop : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::MoveStop);
    CORVANE_DECLARE_MSGID;

public:
    MoveStop();

protected:
    ~MoveStop() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::MoveStop);
