#pragma once

#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "gameplay/HotSpotPropertyBase.h"

namespace W2DGameFeature {

// A hot spot that marks itself: a "Zoom_In" spot shows its zoom particle
// while enabled, a spot that still wants items ("Default") plays a reminder
// shaped like its click mask every 15 seconds; its own picture shows and
// pulses while hovered, while an item is dragged in the inventory and for 4
// seconds after a hint. SetEnabled writes W2DEnabled and starts or stops the
// zoom particle. No registry entry: W2DHotSpotProperty is the one blueprints name.
class ZoomHotSpotPropertyBase : public HotSpotPropertyBase {
public:
    static constexpr float kPulsePeriodSec = 3.5f;
    static constexpr float kReminderIntervalSec = 15.0f;
    static constexpr float kReminderAfterMouseInSec = -10.0f;
    static constexpr double kTimedHighlightSec = 4.0;

    ZoomHotSpotPropertyBase();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnBeginFrame() override;
    void OnMouseIn() override;
    void OnMouseOut() override;
    void SetDragHighlight(bool on) override;
    void SetEnabled(bool state) override;
    void OnSetVisible() override;
    void OnHighLight(const Ptr<HighLight>& message) override;

    void CreateZoomParticle();
    void SetHighlightState(bool on);

    // Levels whose name holds one of these never play the reminder
    // ("content"/"hotspot_reminder_off").
    static Util::Array<Util::String> ReminderOffFragments();

    float GetHighlightAlpha() const { return _highlightAlpha; }
    bool IsHighlighted() const { return _highlighted; }
    bool IsEnabled() const { return _enabled; }
    bool IsReminderDue() const { return _reminderDue; }
    float GetReminderTimer() const { return _reminderTimer; }
    const Ptr<W2D::W2DParticleEntity>& GetZoomParticle() const { return _zoomParticle; }

protected:
    ~ZoomHotSpotPropertyBase() override;

private:
    void StartTimedHighlight();
    void UpdateReminder();
    void UpdatePulse(float frameTime);
    // The click mask's shape for the reminder particle (not for "Zoom_In").
    void ApplyMaskImage();

    float _highlightAlpha = 0.0f;
    float _pulseTime = 0.0f;
    float _pulsePeriod = kPulsePeriodSec;
    bool _highlighted = false;
    double _highlightStart = 0.0;
    bool _timedHighlight = false;
    bool _hasGraphics = false;
    bool _enabled = false;
    Ptr<W2D::W2DParticleEntity> _zoomParticle;
    bool _maskImageApplied = false;
    bool _reminderDue = false;
    Util::String _behaviour;
    float _reminderTimer = 0.0f;
};

} // namespace W2DGameFeature
