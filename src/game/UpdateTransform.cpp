/*
 * Registers UpdateTransform as a direct Messaging::Message with its own id; SetTransform builds on
 * this class but registers a separate id.
 */
#include "game/UpdateTransform.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::UpdateTransform, "UPTR", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::UpdateTransform);

UpdateTransform::UpdateTransform() = default;

UpdateTransform::~UpdateTransform() = default;

} // namespace BaseGameFeature
