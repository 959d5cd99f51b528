#pragma once

#include "game/Property.h"

namespace W2DGameFeature {

// The property of an entity whose picture lives on a screen, not on the
// world stage (the parts panel's pictures): it makes no scene entity, keeps
// "W2DVisible" in step with the visibility requests and hands each of them
// to the interface manager, which passes it to its screens. Every request is
// forwarded, also one that changes nothing, since a screen may have missed
// the earlier one.
class PictoProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::PictoProperty);

public:
    PictoProperty();

    void SetupAcceptedMessages() override;
    // Blends and enable switches are accepted and left alone.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;

protected:
    ~PictoProperty() override;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::PictoProperty);
