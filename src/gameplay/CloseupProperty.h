#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "game/Property.h"

namespace Game {
class Entity;
}
namespace W2D {
class W2DEntity;
}
namespace W2DGame {
class MessageForwarder;
}

namespace W2DGameFeature {

// A detail picture that opens out of the scene. Shown (SetVisibilityMsg), its
// picture grows over one second of game time from its closed rectangle
// (Transform, NormalSize x/y) to its open one (TransformEnd, NormalSize z/w),
// while the level's "background" entity scales and shifts by the same ratio,
// so the scene seems to zoom toward the detail; hidden, the same runs
// backwards and the picture leaves the stage. The picture is a scene entity
// of its own, placed by handing its model clip-space corners. The closed
// rectangle stands on the background: when a wide level scrolls the
// background, the close-up opens out of the scene where it is seen. The zoom
// holds the view it opened on; a scroll meanwhile moves the background's own
// place, onto which the zoom closes, so the background ends where the scroll
// took it. The picture grows from and shrinks onto the closed rectangle where
// the scroll has taken it, in the frame of each scroll step.
class CloseupProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGameFeature::CloseupProperty);

public:
    static constexpr float kDurationSec = 1.0f;

    CloseupProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLoad() override {}
    // Puts the background back on its own place (where a scroll during the
    // zoom took it), writes the closed rectangle where the background has
    // taken it, and takes the picture off the stage; the open or closed state
    // stays.
    void OnSave() override;
    void OnBeginFrame() override {}
    // One animation step.
    void OnRender() override;

    // Stores the flag in W2DVisible; puts the picture on the world stage or
    // takes it off.
    void SetVisible(bool visible);

    // The four corners of the rectangle in clip space, depth z, w 1, in the
    // order top-left, top-right, bottom-right, bottom-left.
    static Util::Array<Math::float4> ClipCorners(float x, float y, float w, float h, float z);

    bool IsOpening() const { return _opening; }
    bool IsClosing() const { return _closing; }
    bool IsClosed() const { return _closed; }
    float GetElapsed() const { return _elapsed; }
    const Math::float2& GetScale() const { return _scale; }
    const Math::float2& GetOffset() const { return _offset; }
    const Math::matrix44& GetBackgroundEnd() const { return _backgroundEnd; }
    const Util::Array<Math::float4>& GetCorners() const { return _corners; }
    const Ptr<W2D::W2DEntity>& GetPicture() const { return _picture; }

protected:
    ~CloseupProperty() override;

private:
    void StepPicture();
    // The picture's corners for the running animation as far as it has come,
    // its small end on the closed rectangle where it stands now.
    void PlacePicture();
    // Sends the background its zoom for this moment.
    void StepBackground();
    // The background's place now, and the place the zoom takes it to.
    void TakeBackgroundStart();
    // The background's own place: where it stands, or, while the zoom holds
    // it, where the zoom took it from moved by whatever else (a scroll) has
    // moved it since.
    Math::float4 BackgroundPlace() const;
    // The closed rectangle's top-left and depth, moved as far as the
    // background has moved since the close-up took its place.
    Math::float4 ClosedPlace() const;

    float _duration = kDurationSec;
    bool _opening = false;
    bool _closing = false;
    bool _closed = true;
    float _elapsed = 0.0f;
    Math::float2 _scale{1.0f, 1.0f};
    Math::float2 _offset{0.0f, 0.0f};
    Ptr<W2D::W2DEntity> _picture;
    Ptr<Game::Entity> _background;
    Math::matrix44 _backgroundStart;
    Math::matrix44 _backgroundEnd;
    // The zoom holds the background: its Transform is the zoom's, and its
    // own place is _backgroundOwn moved by what a scroll added since.
    bool _zoomHeld = false;
    Math::float4 _backgroundOwn;
    // The background's Transform as the last zoom step left it.
    Math::matrix44 _backgroundSeen;
    // Hands the background's scroll moves to this property: a move drops the
    // zoom's scale, and the zoom must be back before the scene is drawn.
    Ptr<W2DGame::MessageForwarder> _backgroundWatch;
    // The background's place when Transform last named the closed rectangle.
    Math::float4 _backgroundAnchor;
    bool _visible = false;
    Util::Array<Math::float4> _corners;
};

} // namespace W2DGameFeature

CORVANE_REGISTER_CLASS(W2DGameFeature::CloseupProperty);
