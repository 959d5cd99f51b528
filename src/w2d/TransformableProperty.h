#pragma once

#include "game/Property.h"

namespace BaseGameFeature {

// Keeps the entity's "Transform" attribute in step with every transform
// message: an UpdateTransform is written into it, and a SetTransform request
// goes back to the entity's own dispatcher as an UpdateTransform, so the
// picture moves with the attribute.
class TransformableProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(BaseGameFeature::TransformableProperty);

public:
    TransformableProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;

protected:
    ~TransformableProperty() override;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::TransformableProperty);
