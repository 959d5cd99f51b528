#pragma once

#include "foundation/math/matrix44.h"
#include "foundation/messaging/Message.h"

// The game framework's own messages, handed to an entity's dispatcher.
namespace BaseGameFeature {

// An entity's transform changed: the transformable property writes the
// matrix into "Transform", the graphics property moves its scene entities.
class UpdateTransform : public Messaging::Message {
    CORVANE_DECLARE_CLASS(BaseGameFeature::UpdateTransform);
    CORVANE_DECLARE_MSGID

public:
    UpdateTransform() = default;

    void SetMatrix(const Math::matrix44& matrix) { transform = matrix; }
    const Math::matrix44& GetMatrix() const { return transform; }

    Math::matrix44 transform;
    // Always true; no receiver reads it.
    bool flag = true;

protected:
    ~UpdateTransform() override;
};

// A request to set an entity's transform, turned into an UpdateTransform by
// the transformable property. Its id is its own: a receiver testing for
// UpdateTransform does not see it.
class SetTransform : public UpdateTransform {
    CORVANE_DECLARE_CLASS(BaseGameFeature::SetTransform);
    CORVANE_DECLARE_MSGID

public:
    SetTransform() = default;

protected:
    ~SetTransform() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::UpdateTransform);
CORVANE_REGISTER_CLASS(BaseGameFeature::SetTransform);
