/*
 * Ties the class to its code "WITP" and defines its defaulted constructor and destructor.
 */
#include "gameplay/W2DItemProperty.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DItemProperty, "WITP", Game::Property);

W2DItemProperty::W2DItemProperty() = default;

W2DItemProperty::~W2DItemProperty() = default;

} // namespace W2DGameFeature
