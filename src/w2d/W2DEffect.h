#pragma once

#include "w2d/W2DEntity.h"

namespace W2D {

// A scene entity that plays a named full-screen UI effect (a page turn, for
// instance) and raises its finished flag when the effect has ended. The
// request to the UI renderer and its end report come with the effect
// renderer; until then the owner sets the fields and reads the flag.
class W2DEffect : public W2DEntity {
    CORVANE_DECLARE_CLASS(W2D::W2DEffect);

public:
    W2DEffect();

    // Class name of the render-side effect.
    Util::String effectClass;
    // Depth of the effect's record; the script action uses 2000000.
    int depth = 0;
    // The record must be handed over at the next Render.
    bool changed = false;
    // The end was seen; the creator reads it.
    bool finished = false;

protected:
    ~W2DEffect() override;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DEffect);
