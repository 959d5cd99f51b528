/*
 * Carries graphics messages to the scene entity, some at once and the timed ones over many frames.
 * HandleMessage either applies a message directly or files it with AddAnimation in a list sorted
 * by key, where the message itself holds the clock. OnBeginFrame walks that list, lets the
 * matching Step method advance and draw, and passes an ended entry to FinishAnimation, which
 * removes it and tells the receivers. The Transform attribute is the base for the steps, and
 * _angle links turns with travels. The visibility fade runs beside the list. Activation must
 * create the scene entity before opacity can apply.
 */
#include "w2d/W2DGraphicsProperty.h"

#include "game/BaseGameMessages.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace W2DGraphicsFeature {

CORVANE_IMPLEMENT_CLASS(W2DGraphicsFeature::W2DGraphicsProperty, "WFXP", Game::Property);

namespace {

// Degrees to radians the way the turns have always been shown: with 3.14.
constexpr float kW2DGraphicsPropertyPinnedPi = 3.14f;
constexpr float kW2DGraphicsPropertyPi = std::numbers::pi_v<float>;

// Row 3 holds the translation. It is replaced here, whereas the rotation and scale in the other
// rows stay; the caller's matrix is untouched because it comes in by value.
Math::matrix44 W2DGraphicsPropertyWithTranslation(Math::matrix44 matrix, float x, float y, float z) {
    matrix.row(3) = Math::float4(x, y, z, 1.0f);
    return matrix;
}

// Adds to the translation already there and works on the caller's matrix. The steps use it after a
// rotation, which has by then swung the pivot offset round.
void W2DGraphicsPropertyAddTranslation(Math::matrix44& matrix, float x, float y, float z) {
    Math::float4& row = matrix.row(3);
    row = Math::float4(row.x() + x, row.y() + y, row.z() + z, row.w());
}

} // namespace

W2DGraphicsProperty::W2DGraphicsProperty() = default;

W2DGraphicsProperty::~W2DGraphicsProperty() = default;

void W2DGraphicsProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {
        &BaseGameFeature::UpdateTransform::MessageId, &SetVisibilityMsg::MessageId,
        &Actions::SetVisible::MessageId,               &Actions::SetHidden::MessageId,
        &SetRenderPriority::MessageId,                 &Rotate::MessageId,
        &Blend::MessageId,                             &Move::MessageId,
        &SetPosition::MessageId,                       &SetColour::MessageId,
        &CorvaneMoveXY::MessageId,                     &Scale::MessageId,
        &StopAnimation::MessageId};
    // An id that is already accepted is skipped, so this loop registers none twice.
    for (const Messaging::Id* id : ids) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void W2DGraphicsProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(BaseGameFeature::UpdateTransform::MessageId)) {
        ApplyTransform(message.Cast<BaseGameFeature::UpdateTransform>()->transform);
    } else if (message->CheckId(CorvaneMoveXY::MessageId)) {
        const CorvaneMoveXY* move = message.Cast<CorvaneMoveXY>().Get();
        MoveBy(move->dx, move->dy);
    } else if (message->CheckId(SetVisibilityMsg::MessageId)) {
        const SetVisibilityMsg* visibility = message.Cast<SetVisibilityMsg>().Get();
        ShowOrHide(visibility->visible, visibility->faded);
    } else if (message->CheckId(Actions::SetVisible::MessageId)) {
        SetVisible(true);
    } else if (message->CheckId(Actions::SetHidden::MessageId)) {
        SetVisible(false);
    } else if (message->CheckId(Rotate::MessageId)) {
        Rotate* rotate = message.Cast<Rotate>().Get();
        // Without keepAngle a turn starts from 0, with it from the angle reached so far. The start
        // is fixed on arrival, not at the first step: a 90 degree turn that arrives at 45 runs
        // from 45 to 135.
        if (!rotate->keepAngle) {
            _angle = 0.0f;
        }
        // Stays set for later turns: one with keepAngle but no pivot of its own then goes on about
        // the point in _pivot.
        if (rotate->useOwnPivot) {
            _pivotSet = true;
        }
        rotate->startAngle = _angle;
        // The message object itself becomes the running state, as the steps write elapsed and
        // other fields into it. Filing one object twice would make both entries share a clock.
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
        if (_firstEntity != nullptr) {
            _firstEntity->SetColour(message.Cast<SetColour>()->colour);
        }
    } else if (message->CheckId(SetRenderPriority::MessageId)) {
        ApplyRenderPriority(message);
    } else {
        Game::Property::HandleMessage(message);
    }
}

void W2DGraphicsProperty::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    CategoryManager::Instance()->AddAttr(Attr::W2DGraphics);
}

void W2DGraphicsProperty::SetupCallbacks() {
    // OnBeginFrame relies on this registration; the timed animations and the fade advance nowhere
    // else.
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void W2DGraphicsProperty::OnActivate() {
    Game::Property::OnActivate();
    // Has to come before the opacity, which is written to the first scene entity and does nothing
    // while there is none.
    CreateGraphics();
    ApplyBaseOpacity();
}

void W2DGraphicsProperty::OnDeactivate() {
    // Must run while the scene entities and the game entity are still there: ending a fade-out
    // early writes the hidden state and restores the saved opacity, so neither is left halfway.
    if (_visibilityFade.IsValid()) {
        EndVisibilityFade();
    }
    for (const Ptr<W2D::W2DEntity>& sceneEntity : _entities) {
        if (sceneEntity->GetStage().IsValid()) {
            sceneEntity->GetStage()->RemoveEntity(sceneEntity);
        }
    }
    _entities.Clear();
    _firstEntity = nullptr;
    // The columns belong to the entity's present table, so they are forgotten here and looked up
    // again after the next activation.
    _transformColumn = -1;
    _opacityColumn = -1;
    // Animations cut off by deactivation are dropped without an AnimationFinished.
    _animations.Clear();
    Game::Property::OnDeactivate();
}

Util::String W2DGraphicsProperty::GetModelName() const {
    const Game::Entity& entity = *GetEntity();
    return entity.HasAttr(Attr::W2DGraphics) ? entity.GetString(Attr::W2DGraphics) : Util::String();
}

void W2DGraphicsProperty::CreateGraphics() {
    const Util::String name = GetModelName();
    if (name.IsEmpty()) {
        return;
    }
    const Game::Entity& entity = *GetEntity();
    Ptr<W2D::W2DEntity> sceneEntity = W2D::W2DEntity::Create();
    sceneEntity->modelName = name;
    if (entity.HasAttr(Attr::Transform)) {
        sceneEntity->SetTransform(entity.GetMatrix44(Attr::Transform));
    }
    const Ptr<W2D::W2DStage> stage = W2DGraphicsFeatureUnit::FindWorldStage();
    // With no world stage the scene entity is still created and listed, just not attached;
    // OnDeactivate checks for the stage for the same reason.
    if (stage.IsValid()) {
        stage->AttachEntity(sceneEntity);
    }
    _entities.Append(sceneEntity);
    if (_firstEntity == nullptr) {
        _firstEntity = sceneEntity.Get();
    }
    // Only after the append, because SetVisible reaches scene entities through _entities.
    if (entity.HasAttr(Attr::W2DVisible)) {
        SetVisible(entity.GetBool(Attr::W2DVisible));
    }
}

void W2DGraphicsProperty::ApplyTransform(const Math::matrix44& transform, bool /*unused*/) {
    if (_entities.Size() == 1) {
        _firstEntity->SetTransform(transform);
        return;
    }
    for (const Ptr<W2D::W2DEntity>& sceneEntity : _entities) {
        sceneEntity->SetTransform(transform);
    }
}

void W2DGraphicsProperty::ApplyBaseOpacity() {
    const Game::Entity& entity = *GetEntity();
    // 51 in the attribute gives an alpha of 0.2. A missing attribute counts as fully opaque, and
    // at 1 or above the colour is left as it is.
    const float opacity =
        entity.HasAttr(Attr::BaseOpacity) ? static_cast<float>(entity.GetInt(Attr::BaseOpacity)) / 255.0f : 1.0f;
    if (opacity < 1.0f && _firstEntity != nullptr) {
        Math::float4 colour = _firstEntity->GetColour();
        colour.w() = opacity;
        _firstEntity->SetColour(colour);
    }
}

void W2DGraphicsProperty::OnSave() {
    Game::Entity& entity = *GetEntity();
    for (const Animation& animation : _animations) {
        const Messaging::Message& message = *animation.message;
        if (message.CheckId(Blend::MessageId)) {
            if (entity.HasAttr(Attr::BaseOpacity)) {
                // toValue is a percentage and the attribute runs from 0 to 255: 50 becomes 127.5
                // and is cut to 127. The clamp keeps targets outside 0 to 100 within that range.
                const float value = std::trunc(255.0f * static_cast<const Blend&>(message).toValue / 100.0f);
                entity.SetInt(Attr::BaseOpacity, static_cast<int>(std::clamp(value, 0.0f, 255.0f)));
            }
        } else if (message.CheckId(SetPosition::MessageId)) {
            const Math::float2& end = static_cast<const SetPosition&>(message).end;
            Math::matrix44 transform = entity.GetMatrix44(Attr::Transform);
            const float z = transform.row(3).z();
            // Only x and y take the travel's end; z, which serves as the render priority, and the
            // rotation rows are kept. The travel can still go on afterwards, since its step works
            // out the position from start, end and elapsed time, not from the stored x and y.
            transform.row(3) = Math::float4(end.x(), end.y(), z, 1.0f);
            ApplyTransform(transform);
            entity.SetMatrix44(Attr::Transform, transform);
        }
    }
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
    // Only showing is refused, hiding goes through. A hot spot without the W2DEnabled attribute
    // counts as enabled.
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

void W2DGraphicsProperty::FadeVisibility(bool visible, bool faded) {
    // Without a scene entity there is nothing to fade: the state still changes.
    if (!faded || _firstEntity == nullptr) {
        SetVisible(visible);
        return;
    }
    const bool shown = _firstEntity->IsVisible();
    Ptr<Blend> fade = Blend::Create();
    fade->duration = 0.3f;
    if (visible && !shown) {
        SetVisible(true);
        // Else the end of this fade-in would hide the entity again.
        _fadingOut = false;
        fade->fromValue = 0.0f;
        fade->toValue = 100.0f;
    } else if (!visible && shown) {
        // The entity has to stay drawn while its alpha falls. W2DVisible therefore remains true
        // during the fade, and EndVisibilityFade does the hiding.
        SetVisible(true);
        _fadingOut = true;
        fade->fromValue = 100.0f;
        fade->toValue = 0.0f;
    } else {
        return;
    }
    // Kept out of _animations, so it takes up no key, does not count in IsSequenceFree and ends
    // without an AnimationFinished.
    _visibilityFade = fade;
}

void W2DGraphicsProperty::ShowOrHide(bool visible, bool faded) {
    // Hiding does not ask the container; only showing does.
    if (!visible) {
        FadeVisibility(false, faded);
        return;
    }
    const Game::Entity& entity = *GetEntity();
    if (entity.HasAttr(Attr::Container) && EntityManager::HasInstance()) {
        const Util::Guid containerGuid = entity.GetGuid(Attr::Container);
        if (containerGuid.IsValid()) {
            const Ptr<Game::Entity> container =
                EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, containerGuid), false);
            // A container that is hidden, or has no W2DVisible, makes the request to show lapse.
            // If the container cannot be found, the entity is treated as standing alone and may
            // fade in.
            if (container.IsValid()) {
                // Inside a container the container decides, and at once.
                if (container->HasAttr(Attr::W2DVisible) && container->GetBool(Attr::W2DVisible)) {
                    SetVisible(true);
                }
                return;
            }
        }
    }
    FadeVisibility(true, faded);
}

void W2DGraphicsProperty::ApplyRenderPriority(const Ptr<Messaging::Message>& message) {
    const float priority = message.Cast<SetRenderPriority>()->priority;
    Game::Entity& entity = *GetEntity();
    Math::matrix44 transform = entity.GetMatrix44(Attr::Transform);
    // The priority is the z of the transform. An equal value returns early and saves both the
    // update and the attribute write.
    if (transform.row(3).z() == priority) {
        return;
    }
    transform.row(3).z() = priority;
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(transform);
    // Sent through HandleMessage, which is virtual, so a derived class sees this change like any
    // other transform update. That path moves only the scene entities, hence the separate write to
    // the attribute below.
    HandleMessage(update.Cast<Messaging::Message>());
    entity.SetMatrix44(Attr::Transform, transform);
}

void W2DGraphicsProperty::MoveBy(float dx, float dy) {
    Game::Entity& entity = *GetEntity();
    const Math::float4 position = entity.GetMatrix44(Attr::Transform).row(3);
    // The new matrix holds a translation and nothing else, so a rotation or scale in the stored
    // transform is not carried over.
    const Math::matrix44 moved = Math::matrix44::translation(position.x() + dx, position.y() + dy, position.z());
    ApplyTransform(moved);
    entity.SetMatrix44(Attr::Transform, moved);
}

void W2DGraphicsProperty::AddAnimation(const Util::Guid& key, const Ptr<Messaging::Message>& message) {
    // Searches from the back and stops at the first key that is not greater, which puts a new
    // entry behind its equals: with keys 1, 2, 2, 3 another 2 goes in at index 3.
    int index = _animations.Size();
    while (index > 0 && key < _animations[index - 1].key) {
        index--;
    }
    // Compares the addresses of the ids, not their contents. A message that matches none of them
    // is filed as Other, which the frame step neither advances nor ends.
    const Messaging::Id* id = message->GetId();
    AnimationKind kind = AnimationKind::Other;
    if (id == &Blend::MessageId) {
        kind = AnimationKind::Blend;
    } else if (id == &SetPosition::MessageId) {
        kind = AnimationKind::SetPosition;
    } else if (id == &Rotate::MessageId) {
        kind = AnimationKind::Rotate;
    } else if (id == &Move::MessageId) {
        kind = AnimationKind::Move;
    } else if (id == &Scale::MessageId) {
        kind = AnimationKind::Scale;
    } else if (id == &StopAnimation::MessageId) {
        kind = AnimationKind::Stop;
    }
    _animations.Insert(index, Animation{key, message, _nextArrival++, kind});
}

void W2DGraphicsProperty::OnBeginFrame() {
    float dt = 0.0f;
    if (GameTimeSource::HasInstance()) {
        dt = static_cast<float>(GameTimeSource::Instance()->GetFrameTime());
    }
    // A long frame advances every step but the shake by only 0.01 s.
    const float shortDt = dt > 0.1f ? 0.01f : dt;
    // A turn stands still while the view scrolls: its step is skipped, its clock does not move and
    // it counts as running.
    const bool scrolling = PeepingManagerBase::HasInstance() && PeepingManagerBase::Instance()->IsScrolling();

    // Receivers of AnimationFinished may add and remove entries while the
    // pass runs: after a step that changed the list, the next entry is looked
    // up again after the one just handled. Entries added under the handled
    // key wait for the next frame.
    const uint32_t passStart = _nextArrival;
    int index = 0;
    while (index < _animations.Size()) {
        const Animation& entry = _animations[index];
        Messaging::Message* message = entry.message.Get();
        // Key and arrival are copied because a step may erase or move the entry, and the search
        // for the next one needs them afterwards.
        const Util::Guid key = entry.key;
        const uint32_t arrival = entry.arrival;
        const int sizeBefore = _animations.Size();
        bool running = true;
        const AnimationKind kind = entry.kind;
        if (kind == AnimationKind::Blend) {
            running = StepBlend(static_cast<Blend&>(*message), shortDt);
        } else if (kind == AnimationKind::SetPosition) {
            running = StepSetPosition(static_cast<SetPosition&>(*message), shortDt);
        } else if (kind == AnimationKind::Rotate) {
            running = scrolling || StepRotate(static_cast<Rotate&>(*message), shortDt);
        } else if (kind == AnimationKind::Move) {
            running = StepMove(static_cast<Move&>(*message), dt);
        } else if (kind == AnimationKind::Scale) {
            // A Scale has no step: it ends in the first frame that reaches it and reports so under
            // its key.
            running = false;
        } else if (kind == AnimationKind::Stop) {
            // Held: ending the blends may change the list.
            const Ptr<Messaging::Message> stop = message;
            StepStopAnimation(static_cast<const StopAnimation&>(*message));
            // The stop entry is looked up by its message, since the receivers of the ended blends
            // may have shifted the indices. It leaves the list without an AnimationFinished of its
            // own.
            for (int i = 0; i < _animations.Size(); i++) {
                if (_animations[i].message.Get() == stop.Get()) {
                    _animations.EraseIndex(i);
                    break;
                }
            }
        }
        if (!running) {
            FinishAnimation(Ptr<Messaging::Message>(message));
        }
        // The size alone is not enough: a receiver may remove one entry and add another, which
        // leaves the count equal but a different message at this index.
        if (_animations.Size() == sizeBefore && index < sizeBefore && _animations[index].message.Get() == message) {
            index++;  // nothing changed: the next entry follows
            continue;
        }
        index = 0;
        while (index < _animations.Size()) {
            const Animation& next = _animations[index];
            // Say entry 7 of key B has just ended and passStart is 9. Entry 8 of key B is next if
            // it is still there; a new entry 9 under B waits, while a new one under a greater key
            // is still stepped in this frame. Dropping the passStart test could keep the pass
            // going for as long as a receiver restarts its key.
            if (key < next.key || (next.key == key && next.arrival > arrival && next.arrival < passStart)) {
                break;
            }
            index++;
        }
    }

    if (_visibilityFade.IsValid() && !StepBlend(*_visibilityFade, shortDt)) {
        EndVisibilityFade();
    }
}

void W2DGraphicsProperty::EndVisibilityFade() {
    _visibilityFade = nullptr;
    if (_firstEntity != nullptr) {
        _firstEntity->SetColour(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // The colour is whole again, and so is the saved opacity: a fade-out's
    // last step left it at 0, which the next activation would show.
    Game::Entity& entity = *GetEntity();
    if (entity.HasAttr(Attr::BaseOpacity) && entity.GetInt(Attr::BaseOpacity) != 255) {
        entity.SetInt(Attr::BaseOpacity, 255);
    }
    // Hiding comes after the colour is restored, so the next time the entity is shown it appears
    // at full alpha.
    if (_fadingOut) {
        SetVisible(false);
    }
    _fadingOut = false;
}

void W2DGraphicsProperty::FinishAnimation(const Ptr<Messaging::Message>& message) {
    Ptr<AnimationFinished> finished = AnimationFinished::Create();
    for (int i = 0; i < _animations.Size(); i++) {
        if (_animations[i].message.Get() == message.Get()) {
            finished->animationKey = _animations[i].key;
            // Erased before anything is sent: a receiver that asks IsSequenceFree finds this entry
            // gone and can start the next animation under the same key.
            _animations.EraseIndex(i);
            break;
        }
    }
    const Ptr<Messaging::Message> sent = finished.Cast<Messaging::Message>();
    if (HasEntity()) {
        GetEntity()->GetDispatcher()->HandleMessage(sent);
    }
    if (MiniGamesManagerBase::HasInstance()) {
        MiniGamesManagerBase::Instance()->HandleMessage(sent);
    }
}

bool W2DGraphicsProperty::StepBlend(Blend& blend, float dt) {
    // Ends only once elapsed has passed the duration, so even a blend of zero length gets one step
    // and reaches its target.
    if (blend.duration < blend.elapsed) {
        return false;
    }
    const float t = blend.elapsed + dt;
    blend.elapsed = t;
    // A negative start means "from the present alpha", read at the first step as a percentage;
    // without a scene entity it counts as 100.
    if (blend.fromValue < 0.0f) {
        blend.fromValue = _firstEntity == nullptr ? 100.0f : _firstEntity->GetColour().w() * 100.0f;
    }
    // Avoids a division by zero below.
    if (blend.duration == 0.0f) {
        blend.duration = 0.01f;
    }
    const float value = (blend.toValue - blend.fromValue) * t / blend.duration + blend.fromValue;
    if (_firstEntity == nullptr) {
        return true;
    }
    Game::Entity& entity = *GetEntity();
    const int opacityColumn = RowColumn(Attr::BaseOpacity, _opacityColumn);
    if (opacityColumn >= 0) {
        // The clock is not cut at the duration, so the last value can overshoot: 0 to 100 in 0.3 s
        // gives about 106.7 at 0.32 s, which would be 272 and is held at 255.
        const float clamped = std::clamp(std::trunc(255.0f * value / 100.0f), 0.0f, 255.0f);
        // NaN fails the clamp's comparisons: nothing sensible to write.
        if (clamped == clamped) {
            const int opacity = static_cast<int>(clamped);
            if (opacity != entity.GetIntAt(opacityColumn)) {
                entity.SetIntAt(opacityColumn, opacity);
            }
        }
    }
    // Red, green and blue are set to 1 at each step, so a blend replaces a tint given earlier by
    // SetColour.
    _firstEntity->SetColour(Math::float4(1.0f, 1.0f, 1.0f, value / 100.0f));
    return true;
}

int W2DGraphicsProperty::RowColumn(const Attr::AttrId& attrId, int& column) {
    // A failed look-up leaves -1 behind, so it is repeated on the next call; only a found column
    // is remembered.
    if (column < 0) {
        column = GetEntity()->FindColumn(attrId);
    }
    return column;
}

bool W2DGraphicsProperty::StepRotate(Rotate& rotate, float dt) {
    // A duration of zero ends here, before the division. Otherwise the time is cut at the
    // duration, so the last step lands exactly on startAngle + angle and the end is reported one
    // frame later.
    if (rotate.duration <= rotate.elapsed) {
        return false;
    }
    const float t = std::min(rotate.elapsed + dt, rotate.duration);
    rotate.elapsed = t;
    const float degrees = rotate.startAngle + rotate.angle * t / rotate.duration;
    _angle = degrees;
    const float theta = degrees * kW2DGraphicsPropertyPinnedPi / 180.0f;
    // The attribute is read but not written back, so each step turns the resting transform by the
    // whole angle so far. Storing the result would add the angles up from frame to frame.
    const Math::matrix44 transform = GetEntity()->GetMatrix44(Attr::Transform);
    const Math::float4 translation = transform.row(3);
    const Math::bbox box = _firstEntity == nullptr ? Math::bbox() : _firstEntity->GetBoundingBox();
    const Math::float4 size =
        _firstEntity == nullptr ? Math::float4(0.0f, 0.0f, 0.0f, 0.0f) : Math::float4(box.size());
    // The pivot is measured from the entity's own position and defaults to the middle of the
    // bounding box: a 100 x 60 picture turns about (50, 30).
    float px = size.x() / 2.0f;
    float py = size.y() / 2.0f;
    if (rotate.useOwnPivot) {
        px = rotate.pivot.x();
        py = rotate.pivot.y();
    } else if (rotate.keepAngle && _pivotSet) {
        px = _pivot.x();
        py = _pivot.y();
    }
    _pivot = Math::float4(px, py, translation.z(), 1.0f);
    // Moves the pivot to the origin, rotates, then adds the pivot and the old position. With an
    // angle of 0 the offsets cancel and the picture stays where it was.
    Math::matrix44 turned = Math::matrix44::multiply(W2DGraphicsPropertyWithTranslation(transform, -px, -py, 0.0f),
                                                     Math::matrix44::rotationz(theta));
    W2DGraphicsPropertyAddTranslation(turned, translation.x() + px, translation.y() + py, translation.z());
    // Beside other animations the turn only advances its angle.
    if (_animations.Size() == 1) {
        ApplyTransform(turned);
    }
    return true;
}

bool W2DGraphicsProperty::StepMove(Move& move, float dt) {
    if (move.duration <= move.elapsed) {
        return false;
    }
    const float t = std::min(move.elapsed + dt, move.duration);
    move.elapsed = t;
    // About three turns round an ellipse, from 0 to -1100 degrees over the duration. Halfway, at
    // -550 degrees, the offset is roughly (7.6, -7.9).
    const float phi = -1100.0f * t / move.duration * kW2DGraphicsPropertyPi / 180.0f;
    move.offsetX = 15.0f * std::sin(phi) + 5.0f;
    move.offsetY = 8.0f * std::cos(phi);
    // The offset is added to the stored position, which is not changed, so the shakes do not pile
    // up.
    const Math::float4 position = GetEntity()->GetMatrix44(Attr::Transform).row(3);
    ApplyTransform(
        Math::matrix44::translation(position.x() + move.offsetX, position.y() + move.offsetY, position.z()));
    return true;
}

Math::float2 W2DGraphicsProperty::CurveCentre(const SetPosition& travel, float u, float w, float h) {
    const float sx = travel.start.x() + w / 2.0f;
    const float sy = travel.start.y() + h / 2.0f;
    const float ex = travel.end.x() + w / 2.0f;
    const float ey = travel.end.y() + h / 2.0f;
    float c1x, c1y, c2x, c2y;
    const Math::float4& curve = travel.curve;
    // One positive component is enough for all four to be used, zeros included. The points are
    // taken as given, without the half size added to start and end.
    if (curve.x() > 0.0f || curve.y() > 0.0f || curve.z() > 0.0f || curve.w() > 0.0f) {
        c1x = curve.x();
        c1y = curve.y();
        c2x = curve.z();
        c2y = curve.w();
    } else {
        // Half the end centre's x, as it has always been drawn.
        c2x = ex / 2.0f;
        // From centre (100, 200) to centre (300, 50) the built-in control points are (75, 120) and
        // (150, 200).
        c2y = sy;
        c1x = sx - (c2x - sx) / 2.0f;
        c1y = sy - 80.0f;
    }
    // Weights of a cubic Bezier curve, which add up to 1: u = 0 gives the start centre, u = 1 the
    // end centre, and u = 0.5 weighs the four points 0.125, 0.375, 0.375 and 0.125.
    const float a = (1.0f - u) * (1.0f - u) * (1.0f - u);
    const float b = 3.0f * u * (1.0f - u) * (1.0f - u);
    const float c = 3.0f * u * u * (1.0f - u);
    const float d = u * u * u;
    return Math::float2(a * sx + b * c1x + c * c2x + d * ex, a * sy + b * c1y + c * c2y + d * ey);
}

bool W2DGraphicsProperty::StepSetPosition(SetPosition& travel, float dt) {
    // Lets a travel of zero length pass the end test once and keeps the division below valid; a
    // frame of 0.01 s or more then puts it straight at its end.
    if (travel.duration == 0.0f) {
        travel.duration = 0.01f;
    }
    if (travel.duration <= travel.elapsed) {
        return false;
    }
    const float e0 = travel.elapsed;
    const float t = std::min(e0 + dt, travel.duration);
    travel.elapsed = t;
    Game::Entity& entity = *GetEntity();
    const int transformColumn = RowColumn(Attr::Transform, _transformColumn);
    // Without the column the look-up by name reports what is missing.
    const Math::matrix44 transform =
        transformColumn >= 0 ? entity.GetMatrix44At(transformColumn) : entity.GetMatrix44(Attr::Transform);
    const float z = transform.row(3).z();
    Math::matrix44 placed;
    if (!travel.isCurve) {
        const Math::bbox box = _firstEntity == nullptr ? Math::bbox() : _firstEntity->GetBoundingBox();
        const Math::float4 size =
            _firstEntity == nullptr ? Math::float4(0.0f, 0.0f, 0.0f, 0.0f) : Math::float4(box.size());
        const float w = size.x();
        const float h = size.y();
        const float u = t / travel.duration;
        const float qx = travel.start.x() - (travel.start.x() - travel.end.x()) * u;
        const float qy = travel.start.y() - (travel.start.y() - travel.end.y()) * u;
        // On a straight travel _angle acts as degrees per second: 90 over a 0.02 s step adds 1.8
        // degrees. The sum builds up because the placed matrix is stored and is the next step's
        // starting point.
        const float phi = (t - e0) * _angle * kW2DGraphicsPropertyPinnedPi / 180.0f;
        placed = W2DGraphicsPropertyWithTranslation(transform, -w / 2.0f, -h / 2.0f, 0.0f);
        if (phi != 0.0f) {
            placed = Math::matrix44::multiply(placed, Math::matrix44::rotationz(phi));
        }
        W2DGraphicsPropertyAddTranslation(placed, qx + w / 2.0f, qy + h / 2.0f, z);
    } else {
        const float u = t / travel.duration;
        const Math::float4 normalSize =
            entity.HasAttr(Attr::NormalSize) ? entity.GetFloat4(Attr::NormalSize) : Math::float4(0, 0, 0, 0);
        const float w = normalSize.x();
        const float h = normalSize.y();
        const Math::float2 centre = CurveCentre(travel, u, w, h);
        const float bx = centre.x();
        const float by = centre.y();
        // On a curve _angle is the absolute angle, and the matrix is built afresh from it, so
        // nothing accumulates.
        const float psi = _angle * kW2DGraphicsPropertyPi / 180.0f;
        // The top left corner as seen from the centre, (-w/2, -h/2), turned by psi. Adding it to
        // the curve point keeps the picture's centre on the curve whatever the angle.
        const float ox = -(w / 2.0f) * std::cos(psi) + (h / 2.0f) * std::sin(psi);
        const float oy = -(w / 2.0f) * std::sin(psi) - (h / 2.0f) * std::cos(psi);
        placed = W2DGraphicsPropertyWithTranslation(Math::matrix44::rotationz(psi), bx + ox, by + oy, z);
    }
    ApplyTransform(placed);
    entity.SetMatrix44At(transformColumn, placed);
    return true;
}

void W2DGraphicsProperty::StepStopAnimation(const StopAnimation& stop) {
    if (!stop.stopBlend) {
        return;
    }
    // The blends running now; receivers may start new ones, which go on.
    Util::Array<Ptr<Messaging::Message>> blends;
    for (const Animation& animation : _animations) {
        if (animation.message->CheckId(Blend::MessageId)) {
            blends.Append(animation.message);
        }
    }
    for (const Ptr<Messaging::Message>& blend : blends) {
        for (const Animation& animation : _animations) {
            // A receiver of an earlier end may already have removed this blend, so it is ended
            // only if still listed. The break is needed because FinishAnimation changes the list
            // this loop walks.
            if (animation.message.Get() == blend.Get()) {
                FinishAnimation(blend);
                break;
            }
        }
    }
}

void W2DGraphicsProperty::AnimationList::Insert(int index, Animation&& animation) {
    // _items pointing at _inline is what marks the inline mode; there is no separate flag.
    if (_items == _inline && _size < kInline) {
        for (int i = _size; i > index; i--) {
            _inline[i] = std::move(_inline[i - 1]);
        }
        _inline[index] = std::move(animation);
        _size++;
        return;
    }
    if (_items == _inline) {
        // Inserting c at index 1 into a full a, b first moves both to the heap and then gives a,
        // c, b. The inline slots are reset so that they hold no messages.
        _heap.Reserve(2 * kInline);
        for (int i = 0; i < _size; i++) {
            _heap.Append(std::move(_inline[i]));
            _inline[i] = Animation();
        }
    }
    _heap.Insert(index, std::move(animation));
    // Refreshed after every heap change, as the array may have moved its storage.
    _items = _heap.begin();
    _size = _heap.Size();
}

void W2DGraphicsProperty::AnimationList::EraseIndex(int index) {
    // A list on the heap stays there even when it shrinks to two entries or fewer.
    if (_items != _inline) {
        _heap.EraseIndex(index);
        _items = _heap.begin();
        _size = _heap.Size();
        return;
    }
    for (int i = index + 1; i < _size; i++) {
        _inline[i - 1] = std::move(_inline[i]);
    }
    _size--;
    // The message goes with its entry, not with the next insert.
    _inline[_size] = Animation();
}

void W2DGraphicsProperty::AnimationList::Clear() {
    for (int i = 0; i < kInline; i++) {
        _inline[i] = Animation();
    }
    _heap.Clear();
    // Pointing back at the inline slots is what lets the next two inserts do without the heap.
    _items = _inline;
    _size = 0;
}

} // namespace W2DGraphicsFeature
