/*
 * Registers the hint property's class; its constructor and destructor add nothing.
 */
#include "gameplay/HintProperty.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::HintProperty, "HIPR", Game::Property);

HintProperty::HintProperty() = default;

HintProperty::~HintProperty() = default;

} // namespace W2DGameFeature
