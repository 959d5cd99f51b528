#pragma once

#include "foundation/math/float2.h"
#include "gameplay/HintPropertyBase.h"

namespace Game {
class Entity;
}

namespace Parallax {

// The hint of a wide, scrolling play screen. A Hint whose flag is false first
// scrolls the screen toward the object's anchor entity, 6 pixels a step and
// at most one step per frame, until the scroll offset is within 10 pixels of
// the anchor's x less half the screen, or until it reaches an end of the
// scroll, never past it; only then does the particle fly. While
// it scrolls the parallax manager's own edge and drag scrolling rests. A flag
// of true, or an object without an anchor, flies at the next frame. A second
// request while the first still waits replaces it.
class ParallaxHintProperty : public W2DGameFeature::HintPropertyBase {
    CORVANE_DECLARE_CLASS(Parallax::ParallaxHintProperty);

public:
    static constexpr float kHalfScreen = 512.0f;
    static constexpr float kScrollStep = 6.0f;
    static constexpr double kStepSpacingSec = 0.01;
    static constexpr int kScrollTolerance = 10;
    static constexpr float kLandingSec = 2.0f;

    ParallaxHintProperty();

    // The play-screen view's "playscreen" window, when there is the view.
    void OnActivate() override;
    // Also ends a scroll still waiting, so the parallax manager scrolls on its
    // own again and the next activation does not resume it.
    void OnDeactivate() override;
    void OnBeginFrame() override;
    bool StartHint(bool flag) override;

    bool IsScrollPending() const { return _scrollPending; }
    bool IsScrollDone() const { return _scrollDone; }
    bool HasAnchor() const { return _hasAnchor; }
    float GetScrollDistance() const { return _scrollDistance; }
    float GetScrolledSoFar() const { return _scrolledSoFar; }

protected:
    ~ParallaxHintProperty() override;

    // The burst circles the landing point once over 2 s; the parallax manager
    // scrolls on its own again.
    Ptr<ParticleElement> StartLanding(const Math::float2& landingPoint) override;

private:
    // One step; true once the scroll has ended.
    bool ScrollStep();
    static void SetHintFlying(bool flying);

    Math::float2 _anchorPosition;
    bool _hasAnchor = false;
    bool _scrollPending = false;
    Ptr<Game::Entity> _anchorEntity;
    float _scrollDistance = 0.0f;
    float _scrolledSoFar = 0.0f;
    bool _scrollDone = false;
    double _lastStepTime = 0.0;
};

} // namespace Parallax

CORVANE_REGISTER_CLASS(Parallax::ParallaxHintProperty);
