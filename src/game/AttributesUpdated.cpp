/*
 * Registers the message class under "ATUP" and gives it its own message id; it adds no data.
 */
#include "game/AttributesUpdated.h"

#include "foundation/core/RttiMacros.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::AttributesUpdated, "ATUP", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(BaseGameFeature::AttributesUpdated);

AttributesUpdated::AttributesUpdated() = default;

AttributesUpdated::~AttributesUpdated() = default;

} // namespace BaseGameFeature
