#pragma once

#include "game/Property.h"

namespace W2DInputFeature {

// Makes an entity a target of the mouse: declares what picking reads
// (enabled, input rectangle, click mask) and carries the script switch that
// enables or disables it. An entity inside a disabled container cannot be
// enabled.
class W2DInputProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DInputFeature::W2DInputProperty);

public:
    W2DInputProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;

protected:
    ~W2DInputProperty() override;

private:
    void OnSetEnable(const Ptr<Messaging::Message>& message);
};

} // namespace W2DInputFeature

CORVANE_REGISTER_CLASS(W2DInputFeature::W2DInputProperty);
