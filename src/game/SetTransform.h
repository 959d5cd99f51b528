#pragma once

#include "game/UpdateTransform.h"

namespace BaseGameFeature {

// Asks an entity to take a new transform. It has an id of its own: a
// receiver of UpdateTransform does not see it, and the transformable
// property passes it on to the entity as an UpdateTransform.
class SetTransform : public UpdateTransform {
    CORVANE_DECLARE_CLASS(BaseGameFeature::SetTransform);
    CORVANE_DECLARE_MSGID;

public:
    SetTransform();

protected:
    ~SetTransform() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::SetTransform);
