#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/math/bbox.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/FixedArray.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Messaging {
class Message;
}

namespace W2D {

class W2DModel;
class W2DStage;

// Anything that stands on a stage: a transform, a visible flag and, when it
// has a model name, a model. The row 3 z of the transform is its drawing
// depth. The model is read from "wmdl:" + model name + ".wmdl" when the
// entity is attached (a model that does not load is fatal) and dropped when
// it is removed; Render hands the model's quad to the UI renderer when a
// change is pending, and keeps the change pending while hidden.
class W2DEntity : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(W2D::W2DEntity);

public:
    W2DEntity();

    virtual void SetTransform(const Math::matrix44& transform);
    virtual void SetVisible(bool visible);
    // Without a model nothing changes.
    virtual void SetColour(const Math::float4& colour);
    // While visible with a model: the model's Transform, then the dirty
    // flags are cleared.
    virtual void Render();
    virtual void OnFrame() {}
    // Keeps the stage, makes the model of a named entity and registers with
    // the 2D server.
    virtual void OnAttachToStage(const Ptr<W2DStage>& stage);
    // Clears the stage, drops the model and leaves the 2D server.
    virtual void OnRemoveFromStage();
    virtual void OnTransformChanged() {}

    const Math::matrix44& GetTransform() const { return _transform; }
    bool IsVisible() const { return _visible; }
    bool IsAttached() const { return _stage.IsValid(); }
    const Ptr<W2DStage>& GetStage() const { return _stage; }
    const Ptr<W2DModel>& GetModel() const { return _model; }
    // In model coordinates; a zero box at the origin without a model.
    Math::bbox GetBoundingBox() const;
    // The model's colour; (0, 0, 0, 0) without a model.
    Math::float4 GetColour() const;
    // These need the model and at least four entries.
    void SetPoints(const Util::FixedArray<Math::float4>& points);
    void SetUVs(const Util::FixedArray<Math::float2>& uvs);
    Util::FixedArray<Math::float4> GetPoints() const;
    // Corners already in clip space, handed to the model as they stand; they
    // replace the ones the model would compute from its points and transform.
    // A pending transform change is dropped, or the next render would compute
    // the model's own corners over them. Without a model nothing happens.
    void SetClipCorners(const Util::Array<Math::float4>& corners);
    Util::FixedArray<Math::float2> GetUVs() const;
    bool IsTransformDirty() const { return _transformDirty; }
    bool IsUVDirty() const { return _uvDirty; }

    // Set by the creator before the entity is attached; empty: no model.
    Util::String modelName;

protected:
    ~W2DEntity() override;

    // A UI element id for the kinds that own one; 0 (none) is never handed
    // out, and without a UI manager the id stays 0.
    static uint32_t NewElementId();
    // The record's depth: the translation z truncated toward zero; a z out of
    // range (NaN, infinite) counts as 0.
    static int32_t RecordDepth(const Math::matrix44& transform);
    // A finished query goes to the render side at once; nothing without a
    // graphics interface.
    static void SendToRenderSide(const Ptr<Messaging::Message>& message);
    // Keeps the stage without loading a model (kinds that have none).
    void SetStage(const Ptr<W2DStage>& stage);
    void ClearTransformDirty() { _transformDirty = false; }

private:
    friend class W2DStage;

    Math::matrix44 _transform;
    Ptr<W2DStage> _stage;
    bool _visible = true;
    Ptr<W2DModel> _model;
    bool _transformDirty = true;
    bool _uvDirty = true;
    // Set by the stage on attach: exactly this class, so its frame hook is
    // the empty one and its Render the base one.
    bool _plainKind = false;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DEntity);
