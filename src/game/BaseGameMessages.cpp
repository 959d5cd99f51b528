/*
 * Defines the class records and message ids of the two transform messages; SetTransform inherits
 * the matrix of UpdateTransform but has its own id.
 */
#include "game/BaseGameMessages.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::UpdateTransform, "UPTR", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::UpdateTransform)
UpdateTransform::~UpdateTransform() = default;

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::SetTransform, "MOST", BaseGameFeature::UpdateTransform);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::SetTransform)
SetTransform::~SetTransform() = default;

} // namespace BaseGameFeature
