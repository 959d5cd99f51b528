#pragma once

#include "game/Property.h"

namespace W2DGameFeature {

// A button inside the play scene whose clicks go to the running mini-game.
// A "Skip" button starts locked and fills over game time before it unlocks.
class ButtonProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::ButtonProperty);

public:
    ButtonProperty();

protected:
    ~ButtonProperty() override;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::ButtonProperty);
