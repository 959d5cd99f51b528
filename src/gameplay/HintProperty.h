#pragma once

#include "gameplay/HintPropertyBase.h"

namespace W2DGameFeature {

// The hint property that blueprints give to items; all behaviour is its base's.
class HintProperty : public HintPropertyBase {
    CORVANE_DECLARE_CLASS(W2DGameFeature::HintProperty);

public:
    HintProperty();

protected:
    ~HintProperty() override;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::HintProperty);
