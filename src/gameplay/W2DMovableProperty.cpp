/*
 * Switches an entity between a start and an end state and plays a hover particle over it. Clicks
 * and SetMovableState both lead to Move, which flips or accepts _atStart and then slides the
 * entity, toggles its visibility or swaps it with a second stage entity. OnActivate must run
 * first, because it creates the particle and records the start form that Move and OnSave rely on.
 * A slide ends when AnimationFinished brings back the key in _animationId; until then _moving
 * blocks clicks and the hover particle. OnBeginFrame restarts or removes the particle according to
 * _particleMode.
 */
#include "gameplay/W2DMovableProperty.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameMessages.h"
#include "game/CategoryManager.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "script/SetEnable.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DStage.h"

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DMovableProperty, "WMLP", Game::Property);

namespace {

// Used for the warning at activation alone; the reads themselves fall back one by one. An
// attribute newly read in this class belongs here too, or its absence goes unreported.
const Attr::AttributeDefinition* const kW2DMovableReadAttrs[] = {
    &Attr::W2DMovableStartPosition, &Attr::W2DMovableEndPosition, &Attr::PositionStart, &Attr::W2DGraphicsEnd,
    &Attr::TransformEnd, &Attr::W2DInputClickMaskEnd, &Attr::W2DInputClickMask, &Attr::W2DInputSize,
    &Attr::Transform, &Attr::NormalSize, &Attr::W2DVisible, &Attr::W2DEnabled};

// The attribute's value, or its definition's default when the category lacks it.
bool W2DMovableBool(const Game::Entity& entity, const Attr::AttrId& attr) {
    return entity.HasAttr(attr) ? entity.GetBool(attr) : attr.GetDefaultValue().GetBool();
}
Math::float4 W2DMovableFloat4(const Game::Entity& entity, const Attr::AttrId& attr) {
    return entity.HasAttr(attr) ? entity.GetFloat4(attr) : attr.GetDefaultValue().GetFloat4();
}
Math::matrix44 W2DMovableMatrix(const Game::Entity& entity, const Attr::AttrId& attr) {
    return entity.HasAttr(attr) ? entity.GetMatrix44(attr) : attr.GetDefaultValue().GetMatrix44();
}
Util::String W2DMovableString(const Game::Entity& entity, const Attr::AttrId& attr) {
    return entity.HasAttr(attr) ? entity.GetString(attr) : attr.GetDefaultValue().GetString();
}

// The transform moved by (dx, dy) in x and y.
Math::matrix44 W2DMovableShifted(Math::matrix44 transform, float dx, float dy) {
    // Row 3 holds the translation. The matrix came in by value, so the caller's own copy stays as
    // it was.
    Math::float4& row = transform.row(3);
    row = Math::float4(row.x() + dx, row.y() + dy, row.z(), row.w());
    return transform;
}

} // namespace

W2DMovableProperty::W2DMovableProperty() = default;

W2DMovableProperty::~W2DMovableProperty() = default;

void W2DMovableProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&W2DInputFeature::Clicked::MessageId,
                                        &W2DInputFeature::MouseIn::MessageId,
                                        &W2DInputFeature::MouseOut::MessageId,
                                        &W2DGraphicsFeature::AnimationFinished::MessageId,
                                        &SetMovableState::MessageId,
                                        &Actions::SetEnable::MessageId,
                                        &BaseGameFeature::UpdateTransform::MessageId,
                                        &W2DGraphicsFeature::CorvaneMoveXY::MessageId,
                                        &W2DGraphicsFeature::SetVisibilityMsg::MessageId};
    for (const Messaging::Id* id : ids) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

void W2DMovableProperty::SetupDefaultAttributes() {
    Game::Property::SetupDefaultAttributes();
    // Just the two slide ends are declared here. The other attributes this class reads have to
    // reach the category in another way, or their defaults are used.
    CategoryManager::Instance()->AddAttr(Attr::W2DMovableStartPosition);
    CategoryManager::Instance()->AddAttr(Attr::W2DMovableEndPosition);
}

void W2DMovableProperty::SetupCallbacks() {
    // OnBeginFrame depends on this registration; without it the particle would neither restart nor
    // follow the entity.
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void W2DMovableProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    // The branches below use the entity without further tests, so a property without one leaves
    // the message to its base.
    if (!HasEntity()) {
        Game::Property::HandleMessage(message);
        return;
    }
    Game::Entity& entity = *GetEntity();
    if (message->CheckId(W2DInputFeature::MouseIn::MessageId)) {
        OnMouseIn();
    } else if (message->CheckId(W2DInputFeature::MouseOut::MessageId)) {
        // Nothing is removed here: mode 0 lets the current run play out, and OnBeginFrame then
        // takes the particle off.
        _particleMode = 0.0f;
    } else if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        OnClicked();
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        if (entity.HasAttr(Attr::W2DEnabled)) {
            entity.SetBool(Attr::W2DEnabled, message.Cast<Actions::SetEnable>()->GetState());
        }
    } else if (message->CheckId(W2DGraphicsFeature::AnimationFinished::MessageId)) {
        // Move makes a new key for each slide, so the end of an earlier slide, or of some other
        // animation, does not clear _moving.
        if (message.Cast<W2DGraphicsFeature::AnimationFinished>()->animationKey == _animationId) {
            _moving = false;
        }
    } else if (message->CheckId(SetMovableState::MessageId)) {
        _requestedState = message.Cast<SetMovableState>()->state;
        // The message's state means "at the end", the opposite of _atStart. With state true and
        // _atStart true, target is false, the two differ and the movable goes to its end. The same
        // message again finds target equal to _atStart and does nothing, so repeated requests do
        // not toggle.
        const bool target = !_requestedState;
        if (target != _atStart) {
            _atStart = target;
            // Tells Move that _atStart already holds the new state; otherwise Move would flip it
            // back. _moving is not tested on this path, so a script can redirect a slide that is
            // still running.
            _stateSetByMessage = true;
            Move();
        }
    } else if (message->CheckId(W2DGraphicsFeature::CorvaneMoveXY::MessageId)) {
        const W2DGraphicsFeature::CorvaneMoveXY& move = *message.Cast<W2DGraphicsFeature::CorvaneMoveXY>();
        OnMoveXY(move.dx, move.dy);
    } else {
        Game::Property::HandleMessage(message);
    }
}

// Shifts both slide ends and the end model by the same offset, so the way between the states keeps
// its length. With dx 5 and dy 0, the ends (10, 20) and (50, 20) become (15, 20) and (55, 20); z
// and w are kept.
void W2DMovableProperty::OnMoveXY(float dx, float dy) {
    Game::Entity& entity = *GetEntity();
    for (const Attr::AttributeDefinition* attr : {&Attr::W2DMovableStartPosition, &Attr::W2DMovableEndPosition}) {
        if (entity.HasAttr(*attr)) {
            const Math::float4 position = entity.GetFloat4(*attr);
            entity.SetFloat4(*attr, Math::float4(position.x() + dx, position.y() + dy, position.z(), position.w()));
        }
    }
    if (_endEntity.IsValid()) {
        const Math::float4 old = _endEntity->GetTransform().row(3);
        _endEntity->SetTransform(Math::matrix44::translation(old.x() + dx, old.y() + dy, old.z()));
    }
}

void W2DMovableProperty::OnMouseIn() {
    if (!_moving && W2DMovableBool(*GetEntity(), Attr::W2DEnabled)) {
        ShowParticle(true);
        // Mode 1 makes OnBeginFrame start the particle again whenever a run has finished, until
        // the mouse leaves.
        _particleMode = 1.0f;
    }
}

void W2DMovableProperty::OnClicked() {
    // A click during a slide is dropped, not queued. At rest, the particle goes away even if the
    // movable is disabled and the click moves nothing.
    if (_moving) {
        return;
    }
    ShowParticle(false);
    if (W2DMovableBool(*GetEntity(), Attr::W2DEnabled)) {
        Move();
    }
}

// A non-empty W2DGraphicsEnd selects the swap between two models; an empty one selects sliding or
// hiding.
bool W2DMovableProperty::IsEndGraphics() const {
    return !W2DMovableString(*GetEntity(), Attr::W2DGraphicsEnd).IsEmpty();
}

// Works from the size recorded at activation, not from the live attribute, which may already hold
// the end form. A start size of (40, 30, 80, 60) gives (80, 60, 40, 30), while (40, 30, 0, 0)
// gives (40, 30, 40, 30). Both z and w must be above zero to count.
Math::float4 W2DMovableProperty::EndInputSize() const {
    const Math::float4& s = _startInputSize;
    if (s.z() > 0.0f && s.w() > 0.0f) {
        return Math::float4(s.z(), s.w(), s.x(), s.y());
    }
    return Math::float4(s.x(), s.y(), s.x(), s.y());
}

// Goes through the entity's dispatcher, so the entity's other properties can act on it too.
void W2DMovableProperty::SendVisibility(bool visible) {
    Ptr<W2DGraphicsFeature::SetVisibilityMsg> visibility = W2DGraphicsFeature::SetVisibilityMsg::Create();
    visibility->visible = visible;
    GetEntity()->GetDispatcher()->HandleMessage(visibility.Cast<Messaging::Message>());
}

// Settles the new _atStart first and then brings the entity to that state, so below this point
// _atStart names the target and not the state being left.
void W2DMovableProperty::Move() {
    if (_stateSetByMessage) {
        // The flag serves one call; left set, it would keep the next click from toggling.
        _stateSetByMessage = false;
    } else {
        _atStart = !_atStart;
    }
    // Held: the messages below may reach code that lets the entity go.
    const Ptr<Game::Entity> entity = GetEntity();
    if (entity->HasAttr(Attr::PositionStart)) {
        entity->SetBool(Attr::PositionStart, _atStart);
    }
    if (!IsEndGraphics()) {
        const Math::float4 s = W2DMovableFloat4(*entity, Attr::W2DMovableStartPosition);
        const Math::float4 e = W2DMovableFloat4(*entity, Attr::W2DMovableEndPosition);
        // Equal x and y leave no way to slide, so the entity is shown or hidden instead. z and w
        // play no part, and the comparison is exact. _moving stays false here because no animation
        // is started that could report its end.
        if (s.x() == e.x() && s.y() == e.y()) {
            // The new visibility is the opposite of W2DVisible and does not depend on _atStart.
            const bool visible = !W2DMovableBool(*entity, Attr::W2DVisible);
            SendVisibility(visible);
            if (entity->HasAttr(Attr::W2DVisible)) {
                entity->SetBool(Attr::W2DVisible, visible);
            }
            return;
        }
        Ptr<W2DGraphicsFeature::SetPosition> slide = W2DGraphicsFeature::SetPosition::Create();
        // With start (100, 50) and end (300, 50), the first click from the start state has set
        // _atStart to false, so the slide runs from (100, 50) to (300, 50); the next click runs it
        // back.
        slide->start = _atStart ? Math::float2(e.x(), e.y()) : Math::float2(s.x(), s.y());
        slide->end = _atStart ? Math::float2(s.x(), s.y()) : Math::float2(e.x(), e.y());
        slide->duration = kSlideSec;
        _animationId.Generate();
        slide->animationKey = _animationId;
        // Set before the message goes out: if the end were reported during that call, setting it
        // afterwards would leave _moving true and block all later clicks.
        _moving = true;
        entity->GetDispatcher()->HandleMessage(slide.Cast<Messaging::Message>());
        return;
    }
    // Both branches below fill these two, and the shared code after them applies them to the
    // entity and the particle.
    Math::matrix44 placement;
    Math::float4 size;
    if (_atStart) {
        // The entity itself is the start model and _endEntity the end model, so each branch shows
        // one and hides the other.
        SendVisibility(true);
        if (_endEntity.IsValid()) {
            _endEntity->SetVisible(false);
        }
        placement = _startTransform;
        size = _startInputSize;
        if (entity->HasAttr(Attr::W2DInputClickMask)) {
            entity->SetString(Attr::W2DInputClickMask, _startClickMask);
        }
    } else {
        if (_endEntity.IsValid()) {
            _endEntity->SetVisible(true);
        }
        SendVisibility(false);
        // The entity takes over the end model's place, so that its input rectangle lies where the
        // visible model is. Without an end model it stays at the start.
        placement = _endEntity.IsValid() ? _endEntity->GetTransform() : _startTransform;
        size = EndInputSize();
        if (entity->HasAttr(Attr::W2DInputClickMask)) {
            entity->SetString(Attr::W2DInputClickMask, W2DMovableString(*entity, Attr::W2DInputClickMaskEnd));
        }
    }
    if (entity->HasAttr(Attr::Transform)) {
        entity->SetMatrix44(Attr::Transform, placement);
    }
    if (entity->HasAttr(Attr::W2DInputSize)) {
        entity->SetFloat4(Attr::W2DInputSize, size);
    }
    if (_particle.IsValid()) {
        // Half the size moves the particle from the placement to the middle of the rectangle: at
        // (200, 100) with size 80 by 60 it lands at (240, 130).
        _particle->SetTransform(W2DMovableShifted(placement, size.x() / 2.0f, size.y() / 2.0f));
    }
}

// Prepares a particle without putting it on the stage; ShowParticle does that. With repeat off a
// run comes to an end, and OnBeginFrame waits for that before it restarts or removes the particle.
void W2DMovableProperty::SetupParticle() {
    const Game::Entity& entity = *GetEntity();
    _particle = W2D::W2DParticleEntity::Create();
    _particle->SetParticleName(PropertyCalls::ConfiguredName("movable", "particle", "movable"));
    _particle->repeat = false;
    _particle->emitterPositionMode = true;
    _particle->changed = true;
    const Math::float4 size = W2DMovableFloat4(entity, Attr::W2DInputSize);
    _particle->SetTransform(
        W2DMovableShifted(W2DMovableMatrix(entity, Attr::Transform), size.x() / 2.0f, size.y() / 2.0f));
}

void W2DMovableProperty::ShowParticle(bool show) {
    if (show) {
        // A finished run has taken itself off the stage: a new one plays.
        if (_particle.IsValid() && _particle->finished) {
            SetupParticle();
        }
        W2DGraphicsFeatureUnit::AttachToWorldStage(_particle.Cast<W2D::W2DEntity>());
        return;
    }
    // When TakeParticleOff returns true, a new particle is prepared at once, so the next show has
    // one ready to play.
    if (PropertyCalls::TakeParticleOff(_particle)) {
        SetupParticle();
    }
}

void W2DMovableProperty::OnBeginFrame() {
    if (_particle.IsValid() && _particle->finished) {
        // A run that was left to play out is removed once; mode -1 then keeps this branch from
        // running every frame.
        if (_particleMode == 0.0f) {
            ShowParticle(false);
            _particleMode = -1.0f;
        } else if (_particleMode == 1.0f) {
            // Off and on again makes a restart: the finished particle is replaced on the way, by
            // the first call or, if that one kept it, by the second.
            ShowParticle(false);
            ShowParticle(true);
        }
    }
    if (_particle.IsValid()) {
        const Game::Entity& entity = *GetEntity();
        const Math::float4 size = W2DMovableFloat4(entity, Attr::NormalSize);
        // Done every frame so that the particle follows an entity whose Transform changes. The
        // centre comes from NormalSize here and replaces the one that SetupParticle or Move worked
        // out from W2DInputSize.
        _particle->SetTransform(
            W2DMovableShifted(W2DMovableMatrix(entity, Attr::Transform), size.x() / 2.0f, size.y() / 2.0f));
    }
}

// Gathers the names first, so a category lacking several attributes gives a single line instead of
// one for each.
void W2DMovableProperty::WarnAboutMissingAttributes() const {
    const Game::Entity& entity = *GetEntity();
    Util::String missing;
    for (const Attr::AttributeDefinition* attr : kW2DMovableReadAttrs) {
        if (!entity.HasAttr(*attr)) {
            missing.Append(missing.IsEmpty() ? "" : ", ");
            missing.Append(attr->GetName());
        }
    }
    if (!missing.IsEmpty()) {
        Core::Warning("W2DMovableProperty: movable '%s' of category '%s' has no %s; the defaults stand in.\n",
                      W2DMovableString(entity, Attr::Name).AsCharPtr(), entity.GetCategory().AsCharPtr(),
                      missing.AsCharPtr());
    }
}

void W2DMovableProperty::OnActivate() {
    Game::Property::OnActivate();
    WarnAboutMissingAttributes();
    SetupParticle();
    Game::Entity& entity = *GetEntity();
    // Decides which form is restored. If the category lacks PositionStart, the definition's
    // default decides.
    _atStart = W2DMovableBool(entity, Attr::PositionStart);
    if (!IsEndGraphics()) {
        return;
    }
    // The end model is made once and stays on the stage until deactivation; state changes just
    // show or hide it.
    _endEntity = W2D::W2DEntity::Create();
    _endEntity->modelName = W2DMovableString(entity, Attr::W2DGraphicsEnd);
    _endEntity->SetTransform(W2DMovableMatrix(entity, Attr::TransformEnd));
    W2DGraphicsFeatureUnit::AttachToWorldStage(_endEntity);
    // The three start values have to be recorded before the end form is written further down.
    // Taken later, they would hold end values, and OnSave would store those as the start form.
    _startClickMask = W2DMovableString(entity, Attr::W2DInputClickMask);
    _startTransform = W2DMovableMatrix(entity, Attr::Transform);
    _startInputSize = W2DMovableFloat4(entity, Attr::W2DInputSize);
    if (!(_startInputSize.z() > 0.0f && _startInputSize.w() > 0.0f)) {
        Core::Warning("W2DMovableProperty: movable '%s' gives no end size in W2DInputSize (z, w); its end form "
                      "takes the start size.\n",
                      W2DMovableString(entity, Attr::Name).AsCharPtr());
    }
    if (_atStart) {
        _endEntity->SetVisible(false);
        return;
    }
    _endEntity->SetVisible(true);
    // Restores the saved end state by giving the entity the same mask, place and input size that
    // Move gives it on reaching the end.
    if (entity.HasAttr(Attr::W2DInputClickMask)) {
        entity.SetString(Attr::W2DInputClickMask, W2DMovableString(entity, Attr::W2DInputClickMaskEnd));
    }
    if (entity.HasAttr(Attr::Transform)) {
        entity.SetMatrix44(Attr::Transform, _endEntity->GetTransform());
    }
    if (entity.HasAttr(Attr::W2DInputSize)) {
        entity.SetFloat4(Attr::W2DInputSize, EndInputSize());
    }
}

void W2DMovableProperty::OnSave() {
    Game::Property::OnSave();
    Game::Entity& entity = *GetEntity();
    // Writes the recorded start form back even when the movable is at its end, because the next
    // OnActivate reads these attributes as the start form. Move has already stored PositionStart
    // by then, so it needs no write here.
    if (IsEndGraphics()) {
        if (entity.HasAttr(Attr::W2DInputClickMask)) {
            entity.SetString(Attr::W2DInputClickMask, _startClickMask);
        }
        if (entity.HasAttr(Attr::Transform)) {
            entity.SetMatrix44(Attr::Transform, _startTransform);
        }
        if (entity.HasAttr(Attr::W2DInputSize)) {
            entity.SetFloat4(Attr::W2DInputSize, _startInputSize);
        }
    } else if (entity.HasAttr(Attr::PositionStart)) {
        entity.SetBool(Attr::PositionStart, _atStart);
    }
}

void W2DMovableProperty::OnDeactivate() {
    if (_endEntity.IsValid()) {
        // The stage is asked for just when the end model is on one. Dropping the pointer alone
        // would not take the model off the stage.
        if (_endEntity->IsAttached()) {
            _endEntity->GetStage()->RemoveEntity(_endEntity);
        }
        _endEntity = nullptr;
    }
    // Hiding can prepare a new particle and reads the entity for it, so it comes before the
    // pointer is cleared and before the base deactivates.
    ShowParticle(false);
    _particle = nullptr;
    Game::Property::OnDeactivate();
}

} // namespace W2DGameFeature
