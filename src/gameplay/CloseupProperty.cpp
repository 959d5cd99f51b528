#include "gameplay/CloseupProperty.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "script/MessageForwarder.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DStage.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::CloseupProperty, "CLPR", Game::Property);

namespace {

const char* const kBackgroundName = "background";

Math::matrix44 MatrixOr(const Game::Entity& entity, const Attr::AttributeDefinition& attr) {
    return entity.HasAttr(attr) ? entity.GetMatrix44(attr) : Math::matrix44::identity();
}

Math::float4 SizeOf(const Game::Entity& entity) {
    return entity.HasAttr(Attr::NormalSize) ? entity.GetFloat4(Attr::NormalSize)
                                            : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

CloseupProperty::CloseupProperty() = default;

CloseupProperty::~CloseupProperty() = default;

Util::Array<Math::float4> CloseupProperty::ClipCorners(float x, float y, float w, float h, float z) {
    Util::Array<Math::float4> corners;
    const float points[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (const auto& p : points) {
        corners.Append(W2D::W2DModel::ToClipSpace(p[0], p[1], z));
    }
    return corners;
}

void CloseupProperty::SetupAcceptedMessages() {
    if (!AcceptsMessage(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        RegisterMessage(W2DGraphicsFeature::SetVisibilityMsg::MessageId);
    }
    Game::Property::SetupAcceptedMessages();
}

void CloseupProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void CloseupProperty::OnActivate() {
    Game::Property::OnActivate();
    const Game::Entity& entity = *GetEntity();
    _visible = entity.HasAttr(Attr::W2DVisible) && entity.GetBool(Attr::W2DVisible);
    const Math::float4 t = entity.GetMatrix44(Attr::Transform).row(3);
    const Math::float4 e = MatrixOr(entity, Attr::TransformEnd).row(3);
    const Math::float4 s = SizeOf(entity);
    // A closed size of zero would make the zoom infinite: such a close-up
    // opens its picture and leaves the scene where it is.
    const bool zooms = s.x() != 0.0f && s.y() != 0.0f;
    if (!zooms) {
        Core::Warning("CloseupProperty: close-up '%s' has a closed size of zero; the background does not zoom\n",
                      entity.HasAttr(Attr::Name) ? entity.GetString(Attr::Name).AsCharPtr() : "");
    }
    _scale = zooms ? Math::float2(s.z() / s.x(), s.w() / s.y()) : Math::float2(1.0f, 1.0f);
    _offset = Math::float2(e.x() - t.x(), e.y() - t.y());
    _corners = ClipCorners(t.x(), t.y(), s.x(), s.y(), t.z());
    _picture = W2D::W2DEntity::Create();
    _picture->modelName = entity.HasAttr(Attr::W2DGraphics) ? entity.GetString(Attr::W2DGraphics) : Util::String();
    _background = zooms && EntityManager::HasInstance()
                      ? EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, kBackgroundName), false)
                      : Ptr<Game::Entity>();
    TakeBackgroundStart();
    _backgroundAnchor = BackgroundPlace();
    if (_background.IsValid()) {
        _backgroundWatch = W2DGame::MessageForwarder::Create();
        _backgroundWatch->AcceptMessage(W2DGraphicsFeature::CorvaneMoveXY::MessageId);
        _backgroundWatch->SetProperty(this);
        // After the background's own properties: the move has happened when
        // the watch hears of it.
        _background->GetDispatcher()->AttachPort(_backgroundWatch.Cast<Messaging::Port>());
    }
    SetVisible(_visible);
    if (_visible) {
        _closed = false;
    }
}

void CloseupProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    if (_picture.IsValid() && _picture->IsAttached()) {
        _picture->GetStage()->RemoveEntity(_picture);
    }
    if (_backgroundWatch.IsValid()) {
        _backgroundWatch->SetProperty(Ptr<Game::Property>());
        const Ptr<Messaging::Port> watch = _backgroundWatch.Cast<Messaging::Port>();
        if (_background.IsValid() && _background->GetDispatcher()->HasPort(watch)) {
            _background->GetDispatcher()->RemovePort(watch);
        }
        _backgroundWatch = nullptr;
    }
    _background = nullptr;
    _zoomHeld = false;
    _picture = nullptr;
    _corners.Clear();
}

void CloseupProperty::TakeBackgroundStart() {
    if (!_background.IsValid()) {
        return;
    }
    _backgroundStart = MatrixOr(*_background, Attr::Transform);
    _backgroundOwn = _backgroundStart.row(3);
    _backgroundEnd = _backgroundStart;
    Math::float4& translation = _backgroundEnd.row(3);
    translation = Math::float4(translation.x() + _offset.x() * _scale.x(), translation.y() + _offset.y() * _scale.y(),
                               translation.z(), translation.w());
}

Math::float4 CloseupProperty::BackgroundPlace() const {
    if (!_background.IsValid()) {
        return Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    const Math::float4 now = MatrixOr(*_background, Attr::Transform).row(3);
    if (!_zoomHeld) {
        return now;
    }
    // A scroll moves the background by adding to the Transform the zoom left:
    // what it added moves the background's own place.
    const Math::float4 seen = _backgroundSeen.row(3);
    return Math::float4(_backgroundOwn.x() + now.x() - seen.x(), _backgroundOwn.y() + now.y() - seen.y(),
                        _backgroundOwn.z(), _backgroundOwn.w());
}

Math::float4 CloseupProperty::ClosedPlace() const {
    const Math::float4 t = GetEntity()->GetMatrix44(Attr::Transform).row(3);
    const Math::float4 now = BackgroundPlace();
    return Math::float4(t.x() + now.x() - _backgroundAnchor.x(), t.y() + now.y() - _backgroundAnchor.y(), t.z(),
                        t.w());
}

void CloseupProperty::OnSave() {
    // The closed rectangle is written where the background took it, so a
    // level loaded with the background where it was saved opens it there.
    Game::Entity& entity = *GetEntity();
    const Math::float4 closed = ClosedPlace();
    Math::matrix44 transform = entity.GetMatrix44(Attr::Transform);
    transform.row(3) = closed;
    entity.SetMatrix44(Attr::Transform, transform);
    // Only a zoom moves the background off its own place; a closed close-up
    // leaves it where the player scrolled it.
    if (_zoomHeld && _background.IsValid() && _background->HasAttr(Attr::Transform)) {
        Math::matrix44 own = _backgroundStart;
        own.row(3) = BackgroundPlace();
        _background->SetMatrix44(Attr::Transform, own);
    }
    _zoomHeld = false;
    _backgroundAnchor = BackgroundPlace();
    SetVisible(false);
}

void CloseupProperty::SetVisible(bool visible) {
    _visible = visible;
    GetEntity()->SetBool(Attr::W2DVisible, visible);
    if (!_picture.IsValid()) {
        return;
    }
    if (visible && !_picture->IsAttached()) {
        const Ptr<W2D::W2DStage> stage = PropertyCalls::WorldStage();
        if (stage.IsValid()) {
            stage->AttachEntity(_picture);
        }
    } else if (!visible && _picture->IsAttached()) {
        _picture->GetStage()->RemoveEntity(_picture);
    }
}

void CloseupProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGraphicsFeature::CorvaneMoveXY::MessageId)) {
        // The background was scrolled, which left it unzoomed at its new
        // place: zoom it again from there, as far as the zoom has come.
        if (_zoomHeld) {
            StepBackground();
        }
        // The plaque went with the scroll, after this frame's animation step
        // and before the scene is drawn: the picture's small end goes along
        // now, or the frame shows it where the plaque stood a step ago.
        if ((_opening || _closing) && _picture.IsValid()) {
            PlacePicture();
            _picture->SetClipCorners(_corners);
        }
        return;
    }
    if (!message->CheckId(W2DGraphicsFeature::SetVisibilityMsg::MessageId)) {
        Game::Property::HandleMessage(message);
        return;
    }
    _visible = message.Cast<W2DGraphicsFeature::SetVisibilityMsg>()->visible;
    if (_visible && _closed) {
        // The zoom starts where the background stands now, towards the
        // closed rectangle where it stands now: a wide level may have
        // scrolled both since the close-up was built.
        const Game::Entity& entity = *GetEntity();
        const Math::float4 t = ClosedPlace();
        if (!_opening) {
            const Math::float4 e = MatrixOr(entity, Attr::TransformEnd).row(3);
            _offset = Math::float2(e.x() - t.x(), e.y() - t.y());
            TakeBackgroundStart();
        }
        SetVisible(true);
        _opening = true;
        // The stage renders the fresh picture before the first animated step:
        // without corners of its own it would show at its open place for a frame.
        const Math::float4 s = SizeOf(entity);
        _picture->SetClipCorners(ClipCorners(t.x(), t.y(), s.x(), s.y(), t.z()));
    } else if (!_visible && !_closed && !_opening) {
        _closing = true;
    }
    GetEntity()->SetBool(Attr::W2DVisible, _visible);
}

void CloseupProperty::OnRender() {
    if (!_opening && !_closing) {
        return;
    }
    StepPicture();
    StepBackground();
    if (_elapsed == _duration) {
        _elapsed = 0.0f;
        _closed = !_closed;
        SetVisible(!_closed);
        _opening = false;
        _closing = false;
        // Closed, the last step has put the background back on its own place.
        _zoomHeld = _zoomHeld && !_closed;
    }
    if (_picture.IsValid()) {
        _picture->SetClipCorners(_corners);
    }
}

void CloseupProperty::StepPicture() {
    _elapsed += PropertyCalls::FrameTimeSec();
    if (_elapsed >= _duration) {
        _elapsed = _duration;
    }
    PlacePicture();
}

void CloseupProperty::PlacePicture() {
    const float f = _elapsed / _duration;
    const Game::Entity& entity = *GetEntity();
    const Math::float4 t = ClosedPlace();
    const Math::float4 e = MatrixOr(entity, Attr::TransformEnd).row(3);
    const Math::float4 s = SizeOf(entity);
    if (_closed) {
        _corners = ClipCorners(t.x() + (e.x() - t.x()) * f, t.y() + (e.y() - t.y()) * f,
                               s.x() + (s.z() - s.x()) * f, s.y() + (s.w() - s.y()) * f, t.z());
    } else {
        _corners = ClipCorners(e.x() - (e.x() - t.x()) * f, e.y() - (e.y() - t.y()) * f,
                               s.z() - (s.z() - s.x()) * f, s.w() - (s.w() - s.y()) * f, e.z());
    }
}

void CloseupProperty::StepBackground() {
    if (!_background.IsValid()) {
        return;
    }
    // The zoom opens on the view it was shown on and closes onto the
    // background's own place, wherever a scroll has taken it meanwhile.
    _backgroundOwn = BackgroundPlace();
    const float f = _elapsed / _duration;
    const Math::float4 t2 = _backgroundEnd.row(3);
    Math::float4 t;
    Math::float2 s;
    if (_closed) {
        const Math::float4 t1 = _backgroundStart.row(3);
        t = t1 + Math::float4((t2.x() - t1.x()) * f, (t2.y() - t1.y()) * f, 0.0f, 0.0f);
        s = Math::float2(1.0f + (_scale.x() - 1.0f) * f, 1.0f + (_scale.y() - 1.0f) * f);
    } else {
        const Math::float4 t1 = _backgroundOwn;
        t = t2 - Math::float4((t2.x() - t1.x()) * f, (t2.y() - t1.y()) * f, 0.0f, 0.0f);
        s = Math::float2(_scale.x() - (_scale.x() - 1.0f) * f, _scale.y() - (_scale.y() - 1.0f) * f);
    }
    Math::matrix44 m = Math::matrix44::identity();
    m.row(3) = t;
    for (int i = 0; i < 4; i++) {
        const Math::float4 row = m.row(i);
        m.row(i) = Math::float4(row.x() * s.x(), row.y() * s.y(), row.z(), row.w());
    }
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(m);
    _background->GetDispatcher()->HandleMessage(update.Cast<Messaging::Message>());
    _zoomHeld = true;
    _backgroundSeen = MatrixOr(*_background, Attr::Transform);
}

} // namespace W2DGameFeature
