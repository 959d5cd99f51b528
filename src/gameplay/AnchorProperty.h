#pragma once

#include "game/Property.h"

namespace W2DGameFeature {

// The property of an anchor, a reference point of a scrolling play screen:
// the anchor entity takes the messages sent to anchors (moves to it, hint
// questions, shifts) without acting on them, and keeps "W2DVisible" in step
// with the visibility switches it receives. It never draws anything.
class AnchorProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::AnchorProperty);

public:
    AnchorProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnBeginFrame() override {}
    void OnRender() override {}

protected:
    ~AnchorProperty() override;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::AnchorProperty);
