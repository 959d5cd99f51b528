#pragma once

#include "gameplay/PointedSwitchSpotProperty.h"

namespace W2DGameFeature {

// The switch-spot property under its other name; all behaviour is its base's.
class W2DSwitchSpotProperty : public PointedSwitchSpotProperty {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DSwitchSpotProperty);

public:
    W2DSwitchSpotProperty();

protected:
    ~W2DSwitchSpotProperty() override;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DSwitchSpotProperty);
