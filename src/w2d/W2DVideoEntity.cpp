/*
 * Places a video's rectangle with the entity's transform, submits it to the UI renderer and, once
 * the video does not loop, finds out through one reused message whether playback has ended. Render
 * does both jobs in turn: a pending record goes first, then the query is sent in one call and its
 * answer polled in later ones. The setters raise changed themselves; code that writes the public
 * fields has to raise it.
 */
#include "w2d/W2DVideoEntity.h"

#include "ui/UIRenderer.h"
#include "ui/VideoFinished.h"
#include "w2d/W2DServer.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DVideoEntity, "WDVE", W2D::W2DEntity);

W2DVideoEntity::W2DVideoEntity() : _elementId(NewElementId()) {
    _finishedMessage = CoreUI::VideoFinished::Create();
    _finishedMessage->SetElementId(static_cast<int32_t>(_elementId));
    _finishedMessage->SetFinished(false);
}

W2DVideoEntity::~W2DVideoEntity() = default;

void W2DVideoEntity::SetTransform(const Math::matrix44& transform) {
    W2DEntity::SetTransform(transform);
    changed = true;
}

void W2DVideoEntity::SetVisible(bool visible) {
    W2DEntity::SetVisible(visible);
    changed = true;
}

void W2DVideoEntity::SetColour(const Math::float4& colour) {
    _colour = colour;
    changed = true;
}

void W2DVideoEntity::Render() {
    if (changed) {
        const Math::matrix44& transform = GetTransform();
        // The corner z is twice the translation z: the corners carry the z
        // and the transform adds its own once more.
        const float z = transform.row(3).z();
        // For size (50, 50) and a pure translation by (10, 20, 5), the second corner goes in as
        // (0, 50, 5) and comes out as (10, 70, 10).
        const Math::float4 corners[4] = {Math::float4(0.0f, 0.0f, z, 1.0f), Math::float4(0.0f, size.y(), z, 1.0f),
                                         Math::float4(size.x(), size.y(), z, 1.0f),
                                         Math::float4(size.x(), 0.0f, z, 1.0f)};
        Math::float4 points[4];
        for (int i = 0; i < 4; i++) {
            points[i] = Math::float4::Transform(corners[i], transform);
            points[i].w() = 1.0f;
        }
        if (UIRenderer* renderer = UIRenderer::Instance()) {
            renderer->UpdateElement(_elementId, RecordDepth(transform), points, modelName, videoName,
                                    IsVisible(), _colour, paused, looping);
        }
        changed = false;
    }
    // Tested outside the changed block, so clearing looping is enough to start the end query, even
    // with no record pending.
    if (looping) {
        return;
    }
    // Handled is cleared before the send because later calls take it as the sign that an answer
    // has arrived. _endQuerySent then stays set, so the query goes out once and the same message
    // is read until it reports the end.
    if (!_endQuerySent) {
        _finishedMessage->SetHandled(false);
        _finishedMessage->SetElementId(static_cast<int32_t>(_elementId));
        SendToRenderSide(_finishedMessage.Cast<Messaging::Message>());
        _endQuerySent = true;
    } else if (_finishedMessage->Handled() && _finishedMessage->GetFinished()) {
        finished = true;
    }
}

// Does not call the base hook, so the stage and the server registration are set here.
void W2DVideoEntity::OnAttachToStage(const Ptr<W2DStage>& stage) {
    // The path in the model name is the video's: no model is loaded for it.
    SetStage(stage);
    W2DServer::Instance()->RegisterEntity(this);
}

void W2DVideoEntity::OnRemoveFromStage() {
    W2DEntity::OnRemoveFromStage();
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->FlushElement(_elementId);
    }
}

} // namespace W2D
