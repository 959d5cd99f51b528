#include "gameplay/CloseupProperty.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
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
    _background = nullptr;
    _picture = nullptr;
    _corners.Clear();
}

void CloseupProperty::TakeBackgroundStart() {
    if (!_background.IsValid()) {
        return;
    }
    _backgroundStart = MatrixOr(*_background, Attr::Transform);
    _backgroundEnd = _backgroundStart;
    Math::float4& translation = _backgroundEnd.row(3);
    translation = Math::float4(translation.x() + _offset.x() * _scale.x(), translation.y() + _offset.y() * _scale.y(),
                               translation.z(), translation.w());
}

Math::float4 CloseupProperty::BackgroundPlace() const {
    if (!_background.IsValid()) {
        return Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // A zoom moves the background through its transform: its place is where
    // the zoom took it from.
    const bool zoomed = !_closed || _opening;
    return zoomed ? _backgroundStart.row(3) : MatrixOr(*_background, Attr::Transform).row(3);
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
    _backgroundAnchor = BackgroundPlace();
    // Only a zoom moves the background off its place; a closed close-up
    // leaves it where the player scrolled it.
    const bool zoomed = !_closed || _opening;
    if (zoomed && _background.IsValid() && _background->HasAttr(Attr::Transform)) {
        _background->SetMatrix44(Attr::Transform, _backgroundStart);
    }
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
    const float f = _elapsed / _duration;
    const Math::float4 t1 = _backgroundStart.row(3);
    const Math::float4 t2 = _backgroundEnd.row(3);
    const Math::float4 shift((t2.x() - t1.x()) * f, (t2.y() - t1.y()) * f, 0.0f, 0.0f);
    Math::float4 t;
    Math::float2 s;
    if (_closed) {
        t = t1 + shift;
        s = Math::float2(1.0f + (_scale.x() - 1.0f) * f, 1.0f + (_scale.y() - 1.0f) * f);
    } else {
        t = t2 - shift;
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
}

} // namespace W2DGameFeature
