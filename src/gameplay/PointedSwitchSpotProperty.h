#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "game/Property.h"

class Element;
namespace W2D {
class W2DText;
}

namespace W2DGameFeature {

// An area of a scene that leads to another level ("W2DTargetScreen"): a
// click on the enabled spot asks for the level switch; while the mouse is
// over it the spot pulses and, unless its "HotSpotBehaviour" is "Zoom_In", a
// tooltip on the button bar's "switchlevel_tooltip" names the level. A play
// screen without that element gives no tooltip; the spot still pulses and
// switches. Nothing reacts while the task list is open.
class PointedSwitchSpotProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::PointedSwitchSpotProperty);

public:
    static constexpr float kPulsePeriodSec = 3.5f;
    static constexpr float kIdleAlpha = 0.5f;
    static constexpr int32_t kTextDepth = 2000000;
    static constexpr int kTooltipLayer = 1950000;

    PointedSwitchSpotProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnBeginFrame() override;
    void OnRenderDebug() override {}

    // The display name of the target level, through its "NormalName" in
    // "_Instance_Levels"; empty when there is none.
    Util::String TargetLevelText() const;
    // The tooltip's centre for the mouse and the element's size: right of the
    // mouse up to x 700, else left of it; moved down near the top edge.
    static Math::float2 TooltipPosition(const Math::float2& mouse, const Math::float2& size);
    // The element's width for a text of that width: the layout's, or the
    // text's plus 30 once the text leaves less than 20 pixels of room.
    static float TooltipWidth(float textWidth, float layoutWidth);

    const Ptr<W2D::W2DText>& GetTooltipText() const { return _tooltipText; }
    const Ptr<Element>& GetTooltip() const { return _tooltip; }
    const Math::float2& GetTooltipSize() const { return _tooltipSize; }
    bool IsHighlighted() const { return _highlighted; }
    float GetPulseAlpha() const { return _pulseAlpha; }
    float GetPulseTime() const { return _pulseTime; }

protected:
    ~PointedSwitchSpotProperty() override;

private:
    void OnMouseIn();
    void OnMouseOut();
    void ShowTooltip();
    void HideTooltip();
    void PlaceTooltip();
    void SendColour(const Math::float4& colour);
    void SetHighlighted(bool highlighted);
    static bool IsTaskViewOpen();

    Ptr<W2D::W2DText> _tooltipText;
    Ptr<Element> _tooltip;
    Math::float2 _tooltipSize;
    float _pulseAlpha = 0.0f;
    float _pulseTime = 0.0f;
    float _pulsePeriod = kPulsePeriodSec;
    bool _highlighted = false;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::PointedSwitchSpotProperty);
