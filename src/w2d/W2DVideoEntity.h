#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/String.h"
#include "w2d/W2DEntity.h"

#include <cstdint>

namespace CoreUI {
class VideoFinished;
}

namespace W2D {

// A video standing in the scene. Its resource path ("video:" + folder + "/"
// + file) is kept in the model name, but no model is ever loaded. Each change
// hands one record (kind 4, corners in virtual-screen units) to the UI
// renderer; once looping is cleared it asks the render side for the end and
// raises finished. It stays on its stage: the owner decides what follows.
class W2DVideoEntity : public W2DEntity {
    CORVANE_DECLARE_CLASS(W2D::W2DVideoEntity);

public:
    W2DVideoEntity();

    void SetTransform(const Math::matrix44& transform) override;
    void SetVisible(bool visible) override;
    void SetColour(const Math::float4& colour) override;
    void Render() override;
    void OnAttachToStage(const Ptr<W2DStage>& stage) override;
    void OnRemoveFromStage() override;

    uint32_t GetElementId() const { return _elementId; }
    bool IsEndQuerySent() const { return _endQuerySent; }
    const Ptr<CoreUI::VideoFinished>& GetFinishedMessage() const { return _finishedMessage; }
    const Math::float4& GetVideoColour() const { return _colour; }

    // The end was seen; owners read it.
    bool finished = false;
    // The record must be handed over at the next Render.
    bool changed = false;
    // The video file's name without extension.
    Util::String videoName;
    bool paused = false;
    // While set the entity never asks for the end.
    bool looping = true;
    // Width and height in virtual-screen units.
    Math::float2 size;

protected:
    ~W2DVideoEntity() override;

private:
    bool _endQuerySent = false;
    Ptr<CoreUI::VideoFinished> _finishedMessage;
    Math::float4 _colour{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t _elementId = 0;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DVideoEntity);
