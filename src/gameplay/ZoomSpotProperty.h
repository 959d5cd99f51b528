#pragma once

#include "foundation/util/Guid.h"
#include "game/Property.h"

namespace W2DGameFeature {

class HighLight;

// A place in the scene that leads into a closer view. Its picture (the
// entity's own, run by its graphics property) is hidden until the mouse is
// over the spot, then shows and pulses; a click plays the "zoom" sound. For
// the hint machinery it answers which spot leads to a container, and lights
// up for four seconds of game time on a HighLight or when the player presses
// L (every enabled spot of the level). The zoom itself is the switch spot's.
class ZoomSpotProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::ZoomSpotProperty);

public:
    static constexpr float kPulsePeriodSec = 3.5f;
    static constexpr double kHighlightSec = 4.0;
    // The L key's code.
    static constexpr int kHighlightKey = 121;

    ZoomSpotProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;
    void SetupCallbacks() override;
    // Hides the picture.
    void OnActivate() override;
    void OnBeginFrame() override;

    void OnMouseIn();
    void OnMouseOut();
    // Shows or hides the picture; a hide restarts the pulse.
    void SetShown(bool shown);
    void OnHighLight(const Ptr<HighLight>& message);

    bool IsShown() const { return _shown; }
    bool IsHighlighting() const { return _highlighting; }
    float GetPulseAlpha() const { return _pulseAlpha; }
    float GetPulseTime() const { return _pulseTime; }
    const Util::Guid& GetToContainer() const { return _toContainer; }

protected:
    ~ZoomSpotProperty() override;

private:
    void PlayZoomSound();

    bool _shown = false;
    float _pulseAlpha = 0.0f;
    float _pulseTime = 0.0f;
    float _pulsePeriod = kPulsePeriodSec;
    bool _highlighting = false;
    Util::Guid _toContainer;
    double _highlightStart = 0.0;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::ZoomSpotProperty);
