#pragma once

#include "foundation/math/matrix44.h"
#include "foundation/messaging/Message.h"

namespace BaseGameFeature {

// Tells an entity's properties its new transform; the properties that
// follow transforms take it. The flag is set in every message sent and read
// by no receiver.
class UpdateTransform : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::UpdateTransform);
    CORVANE_DECLARE_MSGID;

public:
    UpdateTransform();

    Math::matrix44 transform;
    bool flag = true;

protected:
    ~UpdateTransform() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::UpdateTransform);
