#include "w2d/W2DGraphicsProperty.h"

#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

namespace W2DGraphicsFeature {

CORVANE_IMPLEMENT_CLASS(W2DGraphicsFeature::W2DGraphicsProperty, "WFXP", Game::Property);

namespace {

// The world stage: the 2D graphics unit's, else the 2D server's current one.
Ptr<W2D::W2DStage> W2DGraphicsPropertyWorldStage() {
    if (W2DGraphicsFeatureUnit::HasInstance() && W2DGraphicsFeatureUnit::Instance()->GetWorldStage().IsValid()) {
        return W2DGraphicsFeatureUnit::Instance()->GetWorldStage();
    }
    return W2D::W2DServer::HasInstance() ? W2D::W2DServer::Instance()->GetCurrentStage() : Ptr<W2D::W2DStage>();
}

// Advances a timed message's own clock; true once the duration is reached.
template <class MESSAGE>
bool W2DGraphicsPropertyAdvance(MESSAGE& message, float frameTime) {
    message.elapsed += frameTime;
    if (message.elapsed >= message.duration) {
        message.elapsed = message.duration;
        return true;
    }
    return false;
}

} // namespace

W2DGraphicsProperty::W2DGraphicsProperty() = default;

W2DGraphicsProperty::~W2DGraphicsProperty() = default;

void W2DGraphicsProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&SetVisibilityMsg::MessageId, &SetRenderPriority::MessageId,
                                        &Rotate::MessageId,           &Blend::MessageId,
                                        &Move::MessageId,             &SetPosition::MessageId,
                                        &SetColour::MessageId,        &CorvaneMoveXY::MessageId,
                                        &Scale::MessageId,            &StopAnimation::MessageId};
    for (const Messaging::Id* id : ids) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void W2DGraphicsProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(SetVisibilityMsg::MessageId)) {
        // Faded changes are immediate until the visibility fade exists.
        SetVisible(message.Cast<SetVisibilityMsg>()->visible);
    } else if (message->CheckId(SetRenderPriority::MessageId)) {
        ApplyRenderPriority(message.Cast<SetRenderPriority>()->priority);
    } else if (message->CheckId(Rotate::MessageId)) {
        Rotate* rotate = message.Cast<Rotate>().Get();
        if (!rotate->keepAngle) {
            _angle = 0.0f;
        }
        if (rotate->useOwnPivot) {
            _pivotSet = true;
        }
        rotate->startAngle = _angle;
        AddAnimation(rotate->animationKey, message);
    } else if (message->CheckId(Blend::MessageId)) {
        AddAnimation(message.Cast<Blend>()->animationKey, message);
    } else if (message->CheckId(Move::MessageId)) {
        AddAnimation(message.Cast<Move>()->animationKey, message);
    } else if (message->CheckId(SetPosition::MessageId)) {
        AddAnimation(message.Cast<SetPosition>()->animationKey, message);
    } else if (message->CheckId(Scale::MessageId)) {
        AddAnimation(message.Cast<Scale>()->animationKey, message);
    } else if (message->CheckId(StopAnimation::MessageId)) {
        AddAnimation(message.Cast<StopAnimation>()->animationKey, message);
    } else if (message->CheckId(SetColour::MessageId)) {
        if (!_entities.IsEmpty()) {
            _entities.Front()->SetColour(message.Cast<SetColour>()->colour);
        }
    } else if (message->CheckId(CorvaneMoveXY::MessageId)) {
        const CorvaneMoveXY* move = message.Cast<CorvaneMoveXY>().Get();
        MoveBy(move->dx, move->dy);
    } else {
        Game::Property::HandleMessage(message);
    }
}

void W2DGraphicsProperty::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    CategoryManager::Instance()->AddAttr(Attr::W2DGraphics);
}

void W2DGraphicsProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void W2DGraphicsProperty::OnActivate() {
    Game::Property::OnActivate();
    CreateGraphics();
    const Game::Entity& entity = *GetEntity();
    if (!_entities.IsEmpty() && entity.HasAttr(Attr::BaseOpacity)) {
        const float opacity = static_cast<float>(entity.GetInt(Attr::BaseOpacity)) / 255.0f;
        if (opacity < 1.0f) {
            Math::float4 colour = _entities.Front()->GetColour();
            colour.w() = opacity;
            _entities.Front()->SetColour(colour);
        }
    }
}

void W2DGraphicsProperty::OnDeactivate() {
    for (const Ptr<W2D::W2DEntity>& sceneEntity : _entities) {
        if (sceneEntity->GetStage().IsValid()) {
            sceneEntity->GetStage()->RemoveEntity(sceneEntity);
        }
    }
    _entities.Clear();
    _animations.Clear();
    Game::Property::OnDeactivate();
}

void W2DGraphicsProperty::OnBeginFrame() {
    const float frameTime =
        GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime()) : 0.0f;
    // A stop request that arrived before this step ends the running blends.
    bool stopBlends = false;
    for (const Animation& animation : _animations) {
        if (animation.message->CheckId(StopAnimation::MessageId) &&
            animation.message.Cast<StopAnimation>()->stopBlend) {
            stopBlends = true;
        }
    }
    // Held: an AnimationFinished receiver may start a new animation here.
    Util::Array<Animation> ended;
    for (int i = 0; i < _animations.Size();) {
        if (StepAnimation(*_animations[i].message, frameTime, stopBlends)) {
            ended.Append(_animations[i]);
            _animations.EraseIndex(i);
        } else {
            i++;
        }
    }
    for (const Animation& animation : ended) {
        if (animation.message->CheckId(StopAnimation::MessageId) || !HasEntity()) {
            continue;
        }
        Ptr<AnimationFinished> finished = AnimationFinished::Create();
        finished->animationKey = animation.key;
        GetEntity()->GetDispatcher()->HandleMessage(finished.Cast<Messaging::Message>());
    }
}

bool W2DGraphicsProperty::StepAnimation(Messaging::Message& message, float frameTime, bool stopBlends) {
    if (message.CheckId(Rotate::MessageId)) {
        Rotate& rotate = static_cast<Rotate&>(message);
        const bool done = W2DGraphicsPropertyAdvance(rotate, frameTime);
        _angle = rotate.duration > 0.0f ? rotate.startAngle + rotate.angle * rotate.elapsed / rotate.duration
                                        : rotate.startAngle;
        return done;
    }
    if (message.CheckId(Blend::MessageId)) {
        return stopBlends || W2DGraphicsPropertyAdvance(static_cast<Blend&>(message), frameTime);
    }
    if (message.CheckId(Move::MessageId)) {
        return W2DGraphicsPropertyAdvance(static_cast<Move&>(message), frameTime);
    }
    if (message.CheckId(SetPosition::MessageId)) {
        return W2DGraphicsPropertyAdvance(static_cast<SetPosition&>(message), frameTime);
    }
    // Scale and StopAnimation end at their first step.
    return true;
}

bool W2DGraphicsProperty::IsSequenceFree(Util::Guid key) const {
    for (const Animation& animation : _animations) {
        if (animation.key == key) {
            return false;
        }
    }
    return true;
}

Ptr<W2D::W2DEntity> W2DGraphicsProperty::GetW2DEntity() const {
    return _entities.IsEmpty() ? Ptr<W2D::W2DEntity>() : _entities.Front();
}

void W2DGraphicsProperty::SetVisible(bool visible) {
    Game::Entity& entity = *GetEntity();
    if (visible && entity.GetCategory() == "HotSpot" && entity.HasAttr(Attr::W2DEnabled) &&
        !entity.GetBool(Attr::W2DEnabled)) {
        return;  // a disabled hot spot is never shown
    }
    for (const Ptr<W2D::W2DEntity>& sceneEntity : _entities) {
        sceneEntity->SetVisible(visible);
    }
    if (entity.HasAttr(Attr::W2DVisible)) {
        entity.SetBool(Attr::W2DVisible, visible);
    }
}

void W2DGraphicsProperty::ApplyTransform(const Math::matrix44& transform) {
    for (const Ptr<W2D::W2DEntity>& sceneEntity : _entities) {
        sceneEntity->SetTransform(transform);
    }
}

void W2DGraphicsProperty::CreateGraphics() {
    const Game::Entity& entity = *GetEntity();
    const Util::String name = entity.HasAttr(Attr::W2DGraphics) ? entity.GetString(Attr::W2DGraphics) : Util::String();
    if (name.IsEmpty()) {
        return;
    }
    Ptr<W2D::W2DEntity> sceneEntity = W2D::W2DEntity::Create();
    sceneEntity->modelName = name;
    if (entity.HasAttr(Attr::Transform)) {
        sceneEntity->SetTransform(entity.GetMatrix44(Attr::Transform));
    }
    const Ptr<W2D::W2DStage> stage = W2DGraphicsPropertyWorldStage();
    if (stage.IsValid()) {
        stage->AttachEntity(sceneEntity);
    }
    _entities.Append(sceneEntity);
    if (entity.HasAttr(Attr::W2DVisible)) {
        SetVisible(entity.GetBool(Attr::W2DVisible));
    }
}

void W2DGraphicsProperty::AddAnimation(const Util::Guid& key, const Ptr<Messaging::Message>& message) {
    _animations.Append(Animation{key, message});
}

void W2DGraphicsProperty::ApplyRenderPriority(float priority) {
    Game::Entity& entity = *GetEntity();
    Math::matrix44 transform = entity.GetMatrix44(Attr::Transform);
    if (transform.row(3).z() == priority) {
        return;
    }
    transform.row(3).z() = priority;
    ApplyTransform(transform);
    entity.SetMatrix44(Attr::Transform, transform);
}

void W2DGraphicsProperty::MoveBy(float dx, float dy) {
    Game::Entity& entity = *GetEntity();
    const Math::float4 position = entity.GetMatrix44(Attr::Transform).row(3);
    const Math::matrix44 moved = Math::matrix44::translation(position.x() + dx, position.y() + dy, position.z());
    ApplyTransform(moved);
    entity.SetMatrix44(Attr::Transform, moved);
}

} // namespace W2DGraphicsFeature
