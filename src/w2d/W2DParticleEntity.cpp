/*
 * Carries an emitter's state to the UI renderer and watches for the end of a one-shot effect.
 * OnFrame turns a moved transform into the changed flag, and Render submits the record and clears
 * that flag. After the first submit OnFrame sends the finished message once and reads its answer
 * on later frames, then OnRemoveFromStage releases the message and flushes the record.
 */
#include "w2d/W2DParticleEntity.h"

#include "graphics/GraphicsInterface.h"
#include "ui/ParticleFinished.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DParticleEntity, "WDPE", W2D::W2DEntity);

W2DParticleEntity::W2DParticleEntity() : _elementId(NewElementId()) {
    _finishedMessage = CoreUI::ParticleFinished::Create();
    _finishedMessage->SetElementId(static_cast<int32_t>(_elementId));
    _finishedMessage->SetFinished(false);
}

W2DParticleEntity::~W2DParticleEntity() {
    if (IsAttached()) {
        W2DParticleEntity::OnRemoveFromStage();
    }
}

void W2DParticleEntity::SetParticleName(const Util::String& name) {
    // Folder and file share the name: "smoke" gives "smoke/smoke".
    _particlePath = name + Util::String("/") + name;
    changed = true;
}

void W2DParticleEntity::Render() {
    if (_stopped || !changed) {
        return;
    }
    const Math::float4& translation = GetTransform().row(3);
    // The renderer gets the place as a share of the 1024 by 768 screen, so (512, 192) becomes
    // (0.5, 0.25).
    const Math::float4 position(translation.x() / 1024.0f, translation.y() / 768.0f, 0.0f, 1.0f);
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->UpdateElement(_elementId, RecordDepth(GetTransform()), position,
                                Math::float4(1.0f, 1.0f, 1.0f, 1.0f), _particlePath, repeat, emitterPositionMode,
                                changeImage);
    }
    _submitted = true;
    changed = false;
}

void W2DParticleEntity::OnFrame() {
    if (IsTransformDirty()) {
        // A moved emitter hands its record over again.
        changed = true;
        ClearTransformDirty();
    }
    if (!_finishedMessage.IsValid() || !_submitted || _stopped || repeat) {
        return;
    }
    if (!_endQuerySent) {
        SendToRenderSide(_finishedMessage.Cast<Messaging::Message>());
        _endQuerySent = true;
    } else if (_finishedMessage->Handled() && _finishedMessage->GetFinished()) {
        finished = true;
        _stopped = true;
        W2DParticleEntity::OnRemoveFromStage();
    }
}

void W2DParticleEntity::OnRemoveFromStage() {
    W2DEntity::OnRemoveFromStage();
    // Without the message OnFrame returns early, so the end is not asked for again.
    _finishedMessage = nullptr;
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->FlushElement(_elementId);
    }
}

} // namespace W2D
