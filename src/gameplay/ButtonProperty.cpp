#include "gameplay/ButtonProperty.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::ButtonProperty, "BUTT", Game::Property);

ButtonProperty::ButtonProperty() = default;

ButtonProperty::~ButtonProperty() = default;

} // namespace W2DGameFeature
