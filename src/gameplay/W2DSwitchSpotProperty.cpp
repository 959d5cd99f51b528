/*
 * Ties the class to its code "W2DS", with PointedSwitchSpotProperty as parent, and defines its
 * defaulted constructor and destructor.
 */
#include "gameplay/W2DSwitchSpotProperty.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DSwitchSpotProperty, "W2DS", W2DGameFeature::PointedSwitchSpotProperty);

W2DSwitchSpotProperty::W2DSwitchSpotProperty() = default;

W2DSwitchSpotProperty::~W2DSwitchSpotProperty() = default;

} // namespace W2DGameFeature
