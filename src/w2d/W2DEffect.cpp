/*
 * Shows a UI effect by handing the renderer one record and learns of its end by polling a message
 * shared with the render side. The first OnFrame sends that message; later ones wait until it is
 * both handled and marked finished, then take the effect off the stage before raising the flag its
 * creator reads.
 */
#include "w2d/W2DEffect.h"

#include "ui/EffectFinished.h"
#include "ui/UIRenderer.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DEffect, "WEF_", W2D::W2DEntity);

W2DEffect::W2DEffect() : _elementId(NewElementId()) {
    _finishedMessage = CoreUI::EffectFinished::Create();
    _finishedMessage->SetElementId(static_cast<int32_t>(_elementId));
    _finishedMessage->SetFinished(false);
}

W2DEffect::~W2DEffect() {
    if (IsAttached()) {
        W2DEffect::OnRemoveFromStage();
    }
}

void W2DEffect::Render() {
    if (!changed) {
        return;
    }
    const Math::float4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    const Math::float4 corners[4] = {origin, origin, origin, origin};
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->UpdateElement(_elementId, depth, corners, effectClass);
    }
    changed = false;
}

void W2DEffect::OnFrame() {
    if (!_finishedMessage.IsValid()) {
        return;
    }
    if (!_endQuerySent) {
        // Before the first record: the render side knows whom to tell.
        SendToRenderSide(_finishedMessage.Cast<Messaging::Message>());
        _endQuerySent = true;
    } else if (_finishedMessage->Handled() && _finishedMessage->GetFinished()) {
        W2DEffect::OnRemoveFromStage();
        finished = true;
    }
}

void W2DEffect::OnRemoveFromStage() {
    W2DEntity::OnRemoveFromStage();
    // Without the message OnFrame returns at once, so an effect removed before its end leaves
    // finished false.
    _finishedMessage = nullptr;
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->FlushElement(_elementId);
    }
}

} // namespace W2D
