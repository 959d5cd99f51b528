/*
 * Keeps an entity's transform, visibility and model in step with its stage, the 2D server and the
 * renderer. Attaching loads the model and registers the entity; removal undoes both, so colour,
 * points and UVs, which live in the model, have to be set again after a re-attach. Setters only
 * raise a dirty flag for the transform or the UVs, and Render later passes both flags to the model
 * and clears them. Changes to the scene are also announced through W2DModel::NoteSceneChange.
 */
#include "w2d/W2DEntity.h"

#include "foundation/core/Debug.h"
#include "foundation/messaging/Message.h"
#include "graphics/GraphicsInterface.h"
#include "ui/UIManager.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DEntity, "WDEP", Core::RefCounted);

W2DEntity::W2DEntity() = default;

W2DEntity::~W2DEntity() = default;

void W2DEntity::SetTransform(const Math::matrix44& transform) {
    _transform = transform;
    // The hook already sees the new matrix. The flag is raised after it, so a hook that clears the
    // flag cannot lose this change.
    OnTransformChanged();
    _transformDirty = true;
    W2DModel::NoteSceneChange();
}

void W2DEntity::SetVisible(bool visible) {
    _visible = visible;
    W2DModel::NoteSceneChange();
    if (_model.IsValid()) {
        _model->SetVisible(visible);
    }
}

void W2DEntity::SetColour(const Math::float4& colour) {
    if (_model.IsValid()) {
        _model->SetColour(colour);
    }
}

void W2DEntity::Render() {
    if (!_visible || !_model.IsValid()) {
        return;
    }
    // The steady frame of a submitted quad has nothing to hand over: Transform
    // would only confirm it as submitted.
    if (!_transformDirty && !_uvDirty && !_model->NeedsResubmit() && _model->IsSubmitted()) {
        return;
    }
    _model->Transform(_transform, _transformDirty, _uvDirty);
    _transformDirty = false;
    _uvDirty = false;
}

void W2DEntity::OnAttachToStage(const Ptr<W2DStage>& stage) {
    _stage = stage;
    if (!modelName.IsEmpty() && !_model.IsValid()) {
        _model = W2DModel::Create();
        _model->SetResourceId(Util::String("wmdl:") + modelName + Util::String(".wmdl"));
        _model->SetLoader(W2DModelLoader::Create());
        // With async loading off, the result of Load can be judged right here.
        _model->SetAsyncEnabled(false);
        if (_model->Load() != Resources::Resource::Loaded) {
            Core::Error("W2DEntity: failed to load model '%s'!\n", modelName.AsCharPtr());
        }
        _model->SetLoader(nullptr);
        // A fresh model has no corners or uvs handed over yet: a re-attached
        // entity whose flags its last Render cleared would stay invisible.
        _transformDirty = true;
        _uvDirty = true;
        W2DModel::NoteSceneChange();
    }
    W2DServer::Instance()->RegisterEntity(this);
}

void W2DEntity::OnRemoveFromStage() {
    if (_stage.IsValid()) {
        // The stage has to be told before the pointer to it is cleared.
        _stage->NoteEntityLeft();
    }
    _stage = nullptr;
    if (!modelName.IsEmpty() && _model.IsValid()) {
        _model->SetLoader(nullptr);
        _model->Unload();
    }
    // Attaching needs a live server, but an entity may outlast it, so removal checks first.
    if (W2DServer::HasInstance()) {
        W2DServer::Instance()->UnregisterEntity(this);
    }
    _model = nullptr;
    W2DModel::NoteSceneChange();
}

Math::bbox W2DEntity::GetBoundingBox() const {
    if (!_model.IsValid()) {
        const Math::float4 origin(0.0f, 0.0f, 0.0f, 0.0f);
        return Math::bbox(origin, origin);
    }
    return _model->GetBoundingBox();
}

Math::float4 W2DEntity::GetColour() const {
    return _model.IsValid() ? _model->GetColour() : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
}

void W2DEntity::SetPoints(const Util::FixedArray<Math::float4>& points) {
    CORVANE_ASSERT(_model.IsValid() && points.Size() >= 4);
    _model->SetPoints(points);
    _transformDirty = true;
    W2DModel::NoteSceneChange();
}

void W2DEntity::SetUVs(const Util::FixedArray<Math::float2>& uvs) {
    CORVANE_ASSERT(_model.IsValid() && uvs.Size() >= 4);
    _model->SetUVs(uvs);
    _uvDirty = true;
    W2DModel::NoteSceneChange();
}

void W2DEntity::SetClipCorners(const Util::Array<Math::float4>& corners) {
    if (!_model.IsValid() || corners.Size() < 4) {
        return;
    }
    const Math::float4 quad[4] = {corners[0], corners[1], corners[2], corners[3]};
    _model->SetClipCorners(quad);
    // From here Render passes its early return only for a pending UV change, or when the model
    // asks to be resubmitted or is not submitted yet.
    _transformDirty = false;
}

Util::FixedArray<Math::float4> W2DEntity::GetPoints() const {
    CORVANE_ASSERT(_model.IsValid());
    return _model->GetPoints();
}

Util::FixedArray<Math::float2> W2DEntity::GetUVs() const {
    CORVANE_ASSERT(_model.IsValid());
    return _model->GetUVs();
}

uint32_t W2DEntity::NewElementId() {
    if (!UIManager::HasInstance()) {
        return 0;
    }
    // An id of 0 is thrown away and one more is drawn; this relies on two draws in a row not both
    // giving 0.
    uint32_t id = static_cast<uint32_t>(UIManager::Instance()->NewElementId());
    if (id == 0) {
        id = static_cast<uint32_t>(UIManager::Instance()->NewElementId());
    }
    return id;
}

int32_t W2DEntity::RecordDepth(const Math::matrix44& transform) {
    const float z = transform.row(3).z();
    // The cast of a value outside int32 is undefined behaviour.
    if (!(z > -2147483648.0f && z < 2147483648.0f)) {
        return 0;
    }
    return static_cast<int32_t>(z);
}

void W2DEntity::SendToRenderSide(const Ptr<Messaging::Message>& message) {
    if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
        graphics->Send(message);
    }
}

// Out of line: the stage is only declared in the header.
void W2DEntity::SetStage(const Ptr<W2DStage>& stage) {
    _stage = stage;
}

} // namespace W2D
