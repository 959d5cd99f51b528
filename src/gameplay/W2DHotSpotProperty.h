#pragma once

#include "gameplay/ZoomHotSpotPropertyBase.h"

namespace W2DGameFeature {

// The hot-spot property blueprints name; all behaviour is its bases'.
class W2DHotSpotProperty : public ZoomHotSpotPropertyBase {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DHotSpotProperty);

public:
    W2DHotSpotProperty();

protected:
    ~W2DHotSpotProperty() override;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DHotSpotProperty);
