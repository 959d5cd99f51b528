#pragma once

#include "gameplay/ItemPropertyBase.h"

namespace W2DGameFeature {

// The item property that blueprints give to item entities; all behaviour is
// its base's.
class W2DItemProperty : public ItemPropertyBase {
    CORVANE_DECLARE_CLASS(W2DGameFeature::W2DItemProperty);

public:
    W2DItemProperty();

protected:
    ~W2DItemProperty() override;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::W2DItemProperty);
