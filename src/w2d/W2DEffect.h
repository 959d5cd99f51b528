#pragma once

#include "foundation/core/Ptr.h"
#include "w2d/W2DEntity.h"

#include <cstdint>

namespace CoreUI {
class EffectFinished;
}

namespace W2D {

// A scene entity that plays a named full-screen UI effect (a page turn, for
// instance). At its first frame it asks the render side for the effect's end,
// before its first record (kind 8) goes over; once told, it takes itself out
// of the UI renderer and the 2D server, raises finished, and its stage drops
// it at the next frame.
class W2DEffect : public W2DEntity {
    CORVANE_DECLARE_CLASS(W2D::W2DEffect);

public:
    W2DEffect();

    void Render() override;
    void OnFrame() override;
    void OnRemoveFromStage() override;

    uint32_t GetElementId() const { return _elementId; }
    bool IsEndQuerySent() const { return _endQuerySent; }
    // Until the end is seen; the render side answers through it.
    const Ptr<CoreUI::EffectFinished>& GetFinishedMessage() const { return _finishedMessage; }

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

private:
    Ptr<CoreUI::EffectFinished> _finishedMessage;
    bool _endQuerySent = false;
    uint32_t _elementId = 0;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DEffect);
