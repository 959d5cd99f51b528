/*
 * Registers SetTransform under its own class code and message id, with UpdateTransform as base
 * supplying the transform and flag.
 */
#include "game/SetTransform.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::SetTransform, "MOST", BaseGameFeature::UpdateTransform);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::SetTransform);

SetTransform::SetTransform() = default;

SetTransform::~SetTransform() = default;

} // namespace BaseGameFeature
