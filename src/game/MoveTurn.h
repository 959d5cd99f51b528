#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/math/float4.h"
#include "foundation/messaging/Message.h"

namespace BaseGameFeature {

// Asks an entity to turn towards a direction or an object.
class MoveTurn : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::MoveTurn);
    CORVANE_DECLARE_MSGID;

public:
    MoveTurn();

    Math::float4 direction{1.0f, 0.0f, 0.0f, 0.0f};
    Ptr<Core::RefCounted> target;
    bool cameraRelative = false;

protected:
    ~MoveTurn() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::MoveTurn);
