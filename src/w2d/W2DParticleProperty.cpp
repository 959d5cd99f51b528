/*
 * Gives a game entity a particle effect that can be shown, hidden, moved and saved. CreateParticle
 * builds the effect from the entity's attributes, at activation or on a visibility message, and
 * DestroyParticle takes it off the stage. OnBeginFrame places it, by the linked entity if that is
 * active and otherwise by a running motion, and turns a finished effect into a hide message. Link
 * and motion move the effect alone; the Transform attribute stays as it was until a message or
 * OnSave writes it.
 */
#include "w2d/W2DParticleProperty.h"

#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "managers/GameMessages.h"
#include "script/SetPosition.h"
#include "w2d/W2DCharacterVideoProperty.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"
#include "w2d/W2DParticleEntity.h"

#include <cmath>
#include <numbers>

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DParticleProperty, "WMPP", Game::Property);

namespace GF = W2DGraphicsFeature;

W2DParticleProperty::W2DParticleProperty() = default;

W2DParticleProperty::~W2DParticleProperty() = default;

Util::String W2DParticleProperty::ParticleName(const Util::String& ptc) {
    // "fx/smoke.ptc" gives "smoke"; a name without a dot is kept as it is.
    Util::String name = ptc.ExtractFileName();
    if (name.FindCharIndex('.', 0) != -1) {
        name.StripFileExtension();
    }
    return name;
}

void W2DParticleProperty::SetupAcceptedMessages() {
    RegisterMessage(SetEmitterPositionMode::MessageId);
    RegisterMessage(GF::SetVisibilityMsg::MessageId);
    RegisterMessage(Actions::SetPosition::MessageId);
    RegisterMessage(GF::CorvaneMoveXY::MessageId);
    RegisterMessage(BaseGameFeature::UpdateTransform::MessageId);
    Game::Property::SetupAcceptedMessages();
}

void W2DParticleProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void W2DParticleProperty::OnActivate() {
    Game::Property::OnActivate();
    const Game::Entity& entity = *GetEntity();
    if (entity.GetBool(Attr::W2DVisible)) {
        CreateParticle();
        // Remembered for OnSave, which keeps the visible state of an effect that was already shown
        // at activation.
        _shownAtActivation = true;
    }
    _repeat = entity.GetBool(Attr::Repeat);
    _transform = entity.GetMatrix44(Attr::Transform);
}

void W2DParticleProperty::OnDeactivate() {
    Game::Property::OnDeactivate();
    DestroyParticle();
}

void W2DParticleProperty::CreateParticle() {
    if (_linkedEntity.IsValid() && _linkedEntity->IsActive()) {
        FollowLink();
    }
    const Game::Entity& entity = *GetEntity();
    const Util::String name = ParticleName(entity.GetString(Attr::PTC));
    const bool repeat = entity.GetBool(Attr::Repeat);
    bool emitterMode = entity.HasAttr(Attr::EmitterPositionMode) && entity.GetBool(Attr::EmitterPositionMode);
    // Without a name there is no effect, and a waiting emitter mode override is kept for a later
    // call.
    if (name.IsEmpty()) {
        return;
    }
    // -1 means no override, 0 off and 1 on; it is used once and then reset.
    if (_emitterModeOverride != -1) {
        emitterMode = _emitterModeOverride == 1;
        _emitterModeOverride = -1;
    }
    Ptr<W2D::W2DParticleEntity> particle = W2D::W2DParticleEntity::Create();
    particle->SetParticleName(name);
    particle->repeat = repeat;
    particle->emitterPositionMode = emitterMode;
    particle->changed = true;
    particle->SetTransform(entity.GetMatrix44(Attr::Transform));
    _particle = particle;
    W2DGraphicsFeatureUnit::AttachToWorldStage(particle.Cast<W2D::W2DEntity>());
}

void W2DParticleProperty::DestroyParticle() {
    // A finished one-shot effect has already left its stage, which drops it.
    W2DGraphicsFeatureUnit::RemoveFromStage(_particle.Cast<W2D::W2DEntity>());
    _particle = nullptr;
}

void W2DParticleProperty::ResolveLink() {
    const Game::Entity& entity = *GetEntity();
    if (!entity.HasAttr(Attr::Link)) {
        return;
    }
    _linkGuid = entity.GetGuid(Attr::Link);
    if (!_linkGuid.IsValid() || !EntityManager::HasInstance()) {
        return;
    }
    _linkedEntity = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, _linkGuid), false);
    if (_linkedEntity.IsValid()) {
        // The offset is taken once from the starting places: own (300, 200) and linked (250, 180)
        // give (50, 20). FollowLink adds it to the linked place afresh, so rounding errors do not
        // build up.
        const Math::float4 own = entity.GetMatrix44(Attr::Transform).row(3);
        const Math::float4 linked = _linkedEntity->GetMatrix44(Attr::Transform).row(3);
        _linkOffset = Math::float2(own.x() - linked.x(), own.y() - linked.y());
    }
}

void W2DParticleProperty::FollowLink() {
    // The whole position row is taken, so the effect also gets the linked entity's depth.
    Math::float4 p = _linkedEntity->GetMatrix44(Attr::Transform).row(3);
    bool rotated = false;
    float angle = 0.0f;
    if (const Ptr<Game::Property> graphics = _linkedEntity->FindProperty(GF::W2DGraphicsProperty::RTTI);
        graphics.IsValid()) {
        angle = graphics.Cast<GF::W2DGraphicsProperty>()->GetAngle();
        rotated = true;
    } else if (const Ptr<Game::Property> character =
                   _linkedEntity->FindProperty(W2DCharacterVideoProperty::RTTI);
               character.IsValid()) {
        angle = character.Cast<W2DCharacterVideoProperty>()->GetRotationAngle();
        rotated = true;
    }
    const float ox = _linkOffset.x();
    const float oy = _linkOffset.y();
    if (rotated) {
        // The angle is in degrees. With y growing downward, a positive angle turns the offset
        // counter-clockwise: (50, 0) at 90 degrees becomes (0, -50), above the linked entity.
        const float r = angle * std::numbers::pi_v<float> / 180.0f;
        p.x() += ox * std::cos(r) + oy * std::sin(r);
        p.y() += oy * std::cos(r) - ox * std::sin(r);
    } else {
        p.x() += ox;
        p.y() += oy;
    }
    Math::matrix44 m = GetEntity()->GetMatrix44(Attr::Transform);
    m.row(3) = p;
    if (_particle.IsValid()) {
        _particle->SetTransform(m);
    }
    _transform = m;
}

void W2DParticleProperty::SetMotion(const Ptr<Actions::SetPosition>& motion) {
    _motion = motion;
}

void W2DParticleProperty::StepMotion() {
    // The caller checks that both _motion and _particle are valid, as neither is tested here.
    Actions::SetPosition& motion = *_motion;
    const float dt = GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime())
                                                   : 0.0f;
    const float d = motion.GetTime();
    float e = motion.GetElapsed() + dt;
    // Clamping makes the last step land exactly on the end, and the e == d test below depends on
    // it. With d = 2 and 1.95 elapsed, a step of 0.1 gives 2, not 2.05.
    if (e > d) {
        e = d;
    }
    motion.SetElapsed(e);
    // A move without duration jumps to its end.
    const float t = d > 0.0f ? e / d : 1.0f;
    Math::matrix44 m = GetEntity()->GetMatrix44(Attr::Transform);
    // The base is the Transform attribute, which this method does not write, so neither the
    // relative shift nor the 100 added to z piles up over frames. From (100, 50), with start (0,
    // 0), end (40, 20) and t = 0.5, the relative place is (120, 60).
    const Math::float4 p = m.row(3);
    const Math::float2& start = motion.GetStart();
    const Math::float2& end = motion.GetEnd();
    Math::float2 at;
    if (motion.IsCurve()) {
        at = W2DCharacterVideoProperty::CurvePoint(start, end, motion.GetCurve(), t);
    } else {
        // Relative: the entity's own place shifted by the share of start to end.
        at = Math::float2(p.x() - t * (start.x() - end.x()), p.y() - t * (start.y() - end.y()));
    }
    m.row(3) = Math::float4(at.x(), at.y(), p.z() + 100.0f, p.w());
    _particle->SetTransform(m);
    _transform = m;
    if (e == d) {
        // The reference motion points to the object released here, so it must not be used after
        // this.
        _motion = nullptr;
    }
}

void W2DParticleProperty::OnBeginFrame() {
    if (!_linkResolved && IsActive()) {
        ResolveLink();
        _linkResolved = true;
    }
    if (_linkedEntity.IsValid() && _linkedEntity->IsActive()) {
        // An active link wins over a motion, whose elapsed time then stands still.
        FollowLink();
    } else if (_motion.IsValid() && _particle.IsValid()) {
        StepMotion();
    }
    if (!_particle.IsValid() || !_particle->finished) {
        return;
    }
    // The effect is dropped before the message goes out, so one that a handler creates in response
    // is not destroyed here.
    DestroyParticle();
    Ptr<GF::SetVisibilityMsg> hide = GF::SetVisibilityMsg::Create();
    hide->visible = false;
    const Game::Entity& entity = *GetEntity();
    if (entity.HasAttr(Attr::Guid)) {
        hide->guid = entity.GetGuid(Attr::Guid);
    }
    entity.GetDispatcher()->HandleMessage(hide.Cast<Messaging::Message>());
}

void W2DParticleProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    Game::Entity& entity = *GetEntity();
    if (message->CheckId(GF::SetVisibilityMsg::MessageId)) {
        const bool visible = message.Cast<GF::SetVisibilityMsg>()->visible;
        DestroyParticle();
        if (visible) {
            // A show restarts the effect from its beginning.
            _shownByMessage = true;
            CreateParticle();
        }
        entity.SetBool(Attr::W2DVisible, visible);
    } else if (message->CheckId(Actions::SetPosition::MessageId)) {
        SetMotion(message.Cast<Actions::SetPosition>());
    } else if (message->CheckId(GF::CorvaneMoveXY::MessageId)) {
        const GF::CorvaneMoveXY& shift = *message.Cast<GF::CorvaneMoveXY>();
        const Math::float4 at = entity.GetMatrix44(Attr::Transform).row(3);
        // The new matrix holds a translation alone, so it carries over no rotation or scale. (100,
        // 50) shifted by (5, -10) gives (105, 40).
        const Math::matrix44 moved = Math::matrix44::translation(at.x() + shift.dx, at.y() + shift.dy, at.z());
        entity.SetMatrix44(Attr::Transform, moved);
        if (_particle.IsValid()) {
            _particle->SetTransform(moved);
        }
        _transform = moved;
    } else if (message->CheckId(BaseGameFeature::UpdateTransform::MessageId)) {
        // With no effect present the message changes nothing, not even the attribute.
        if (_particle.IsValid()) {
            const Math::matrix44& transform = message.Cast<BaseGameFeature::UpdateTransform>()->transform;
            _particle->SetTransform(transform);
            entity.SetMatrix44(Attr::Transform, transform);
            _transform = transform;
        }
    } else if (message->CheckId(SetEmitterPositionMode::MessageId)) {
        const bool mode = message.Cast<SetEmitterPositionMode>()->mode;
        if (_particle.IsValid()) {
            _particle->emitterPositionMode = mode;
            _particle->changed = true;
        } else {
            _emitterModeOverride = mode ? 1 : 0;
        }
    } else {
        Game::Property::HandleMessage(message);
    }
}

void W2DParticleProperty::OnSave() {
    Game::Entity& entity = *GetEntity();
    if (_particle.IsValid()) {
        // The shown place is stored before DestroyParticle clears _particle, so the result of a
        // link or motion is saved. A finished effect is left for OnBeginFrame, which still has to
        // send its hide message.
        entity.SetMatrix44(Attr::Transform, _particle->GetTransform());
        if (!_particle->finished) {
            DestroyParticle();
        }
    }
    // A one-shot effect that was shown by message and not at activation is saved as hidden, so it
    // does not play again at the next activation.
    if (_shownByMessage && !_shownAtActivation && !_repeat) {
        entity.SetBool(Attr::W2DVisible, false);
    }
}

} // namespace W2DGameFeature
