#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/String.h"
#include "ui/UIParticleImage.h"
#include "w2d/W2DEntity.h"

#include <cstdint>

namespace CoreUI {
class ParticleFinished;
}

namespace W2D {

// A particle emitter standing in the scene. It hands its record (kind 3) to
// the UI renderer whenever something changed; a one-shot emitter then asks
// the render side for its end and, once told, takes itself out of the UI
// renderer and the 2D server. Its stage drops it at the next frame. Owners
// write the public fields, set changed, and read finished.
class W2DParticleEntity : public W2DEntity {
    CORVANE_DECLARE_CLASS(W2D::W2DParticleEntity);

public:
    W2DParticleEntity();

    // The render side loads "particles:" + name + "/" + name + ".mpt".
    void SetParticleName(const Util::String& name);
    void Render() override;
    void OnFrame() override;
    void OnRemoveFromStage() override;

    uint32_t GetElementId() const { return _elementId; }
    const Util::String& GetParticlePath() const { return _particlePath; }
    bool IsSubmitted() const { return _submitted; }
    bool IsEndQuerySent() const { return _endQuerySent; }
    bool IsStopped() const { return _stopped; }
    // Until the end is seen; the render side answers through it.
    const Ptr<CoreUI::ParticleFinished>& GetFinishedMessage() const { return _finishedMessage; }

    // A repeating emitter never reports an end.
    bool repeat = true;
    bool emitterPositionMode = false;
    // The record must be handed over at the next Render.
    bool changed = false;
    // The end was seen; owners read it.
    bool finished = false;
    // Handed over with every record; the pixels are a share of the click
    // mask's block, so a level load never leaves the record pointing at freed
    // memory.
    UIParticleImage changeImage;

protected:
    ~W2DParticleEntity() override;

private:
    Util::String _particlePath;
    uint32_t _elementId = 0;
    bool _submitted = false;
    bool _endQuerySent = false;
    bool _stopped = false;
    Ptr<CoreUI::ParticleFinished> _finishedMessage;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DParticleEntity);
