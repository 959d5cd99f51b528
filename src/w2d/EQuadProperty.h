#pragma once

#include "foundation/math/float4.h"
#include "game/Property.h"

namespace W2D {
class W2DQuad;
}
namespace W2DGraphicsFeature {
class Blend;
}

namespace W2DGameFeature {

// A solid-colour rectangle for the entity (a dimming layer, a bar): on the
// world stage while the entity is shown, with the entity's "Colour" (opaque
// black without one) and "BaseOpacity". It runs one blend at a time by game
// time; a blend paints the quad black at the blend's opacity, and the
// blend's end opacity is what a save keeps.
class EQuadProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::EQuadProperty);

public:
    EQuadProperty();

    // "R.G.B.A", each 0 to 255, as fractions of 1; fewer than four parts is
    // fatal, naming the entity.
    static Math::float4 ParseColour(const Util::String& text, const char* entityName);
    // 255 x percent / 100, truncated and kept within 0 to 255.
    static int OpacityFromPercent(float percent);

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSave() override;
    // One blend step; a finished blend is let go on the frame after.
    void OnBeginFrame() override;
    void OnRender() override {}

    // No blend is running.
    bool IsIdle() const { return !_busy; }
    const Ptr<W2D::W2DQuad>& GetQuad() const { return _quad; }
    bool IsShown() const { return _visible; }

protected:
    ~EQuadProperty() override;

private:
    // Whether the blend still runs.
    bool StepBlend();

    Ptr<W2D::W2DQuad> _quad;
    bool _visible = false;
    bool _busy = false;
    Ptr<W2DGraphicsFeature::Blend> _blend;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::EQuadProperty);
