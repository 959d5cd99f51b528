/*
 * Supplies the class information for a property type whose constructor and destructor add nothing.
 */
#include "gameplay/W2DHotSpotProperty.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DHotSpotProperty, "WHSP", Game::Property);

W2DHotSpotProperty::W2DHotSpotProperty() = default;

W2DHotSpotProperty::~W2DHotSpotProperty() = default;

} // namespace W2DGameFeature
