#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/String.h"
#include "ui/Element.h"
#include "ui/UIParticleImage.h"

namespace CoreUI {
class ParticleFinished;
}

// A particle effect on a UI screen. It draws nothing itself: its kind-3
// record makes the draw list play the effect at the element's top-left
// corner. A one-shot effect (loop off) learns of its end through its
// completion message; from then on it is completed and sends no record. The
// element takes its id when made and keeps it for its whole life, so its
// records and its message always share it.
class ParticleElement : public Element {
    CORVANE_DECLARE_CLASS(ParticleElement);

public:
    ParticleElement();

    static void RegisterWithElementFactory();

    // The effect N plays the file N/N.
    void SetEffect(const Util::String& name);
    // Set before the first render.
    void SetLoop(bool loop);
    bool IsCompleted() const { return _completed; }
    // Its completion message carries the fixed id too.
    void SetFixedElementId(uint32_t id) override;

    // "ptc" (required) names the effect; "loop" defaults to true.
    void ParseAttributes(const Ptr<IO::XmlReader>& reader) override;
    // Keeps the id taken at construction.
    void Open() override;
    // Moves with its animator, then watches a one-shot effect for its end.
    void Update() override;
    // Hands the proxy the particle record when something changed; no children.
    void Render() override;

    const Util::String& GetEffectName() const { return _effectName; }
    bool GetLoop() const { return _loop; }
    bool GetPositionMode() const { return _positionMode; }
    void SetPositionMode(bool positionMode);
    bool IsStarted() const { return _started; }
    bool IsNotificationSent() const { return _notificationSent; }
    bool IsFinished() const { return _finished; }
    const Ptr<CoreUI::ParticleFinished>& GetFinishedMessage() const { return _finishedMessage; }

protected:
    ~ParticleElement() override;

    // The id is never given back: a reopened element would share it.
    void ReleaseElementId() override {}

private:
    Util::String _effectName;
    bool _loop = true;
    bool _positionMode = false;
    bool _completed = false;
    bool _started = false;
    bool _notificationSent = false;
    bool _finished = false;
    bool _hasId = false;
    Ptr<CoreUI::ParticleFinished> _finishedMessage;
    UIParticleImage _particleImage;
};

CORVANE_REGISTER_CLASS(ParticleElement);
