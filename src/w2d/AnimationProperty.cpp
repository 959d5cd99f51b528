/*
 * Moves an entity along timed paths by rewriting its Transform attribute. HandleMessage stores a
 * SetPosition under its animation key, OnBeginFrame steps the stored travels, and StepSetPosition
 * leaves the resulting centre in _position, from which the matrix is built once after the loop.
 * When several travels run together, the last one stepped decides where the entity stands.
 * Progress is kept in the stored message's own elapsed field, so the message changes while its
 * travel runs.
 */
#include "w2d/AnimationProperty.h"

#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "w2d/PivotTransform.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::AnimationProperty, "ANIP", Game::Property);

AnimationProperty::AnimationProperty() = default;

AnimationProperty::~AnimationProperty() = default;

void AnimationProperty::SetupAcceptedMessages() {
    if (!AcceptsMessage(W2DGraphicsFeature::SetPosition::MessageId)) {
        RegisterMessage(W2DGraphicsFeature::SetPosition::MessageId);
    }
    Game::Property::SetupAcceptedMessages();
}

void AnimationProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGraphicsFeature::SetPosition::MessageId)) {
        _animations.Add(message.Cast<W2DGraphicsFeature::SetPosition>()->animationKey, message);
    } else {
        Game::Property::HandleMessage(message);
    }
}

void AnimationProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::Render);
}

void AnimationProperty::OnDeactivate() {
    _animations.Clear();
    Game::Property::OnDeactivate();
}

Math::float4 AnimationProperty::NormalSize() const {
    const Game::Entity& entity = *GetEntity();
    if (!entity.HasAttr(Attr::NormalSize)) {
        return Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    const Math::float4 size = entity.GetFloat4(Attr::NormalSize);
    return Math::float4(size.x(), size.y(), 0.0f, 0.0f);
}

void AnimationProperty::OnBeginFrame() {
    float dt = 0.0f;
    if (GameTimeSource::HasInstance()) {
        dt = static_cast<float>(GameTimeSource::Instance()->GetFrameTime());
    }
    // A long frame counts as a short one, so a travel carries on after a stall instead of jumping:
    // a frame time of 2.0 advances it by 0.01.
    if (dt > 0.1f) {
        dt = 0.01f;
    }
    int index = 0;
    while (index < _animations.Size()) {
        // Held: the entry goes before its end is reported.
        const Ptr<Messaging::Message> message = _animations.ValueAtIndex(index);
        if (StepSetPosition(static_cast<W2DGraphicsFeature::SetPosition&>(*message), dt)) {
            index++;
            continue;
        }
        Ptr<W2DGraphicsFeature::AnimationFinished> finished = W2DGraphicsFeature::AnimationFinished::Create();
        // The key is read before the erase, after which this index belongs to the next entry; that
        // is also why index is not advanced here.
        finished->animationKey = _animations.KeyAtIndex(index);
        _animations.EraseAtIndex(index);
        GetEntity()->GetDispatcher()->HandleMessage(finished.Cast<Messaging::Message>());
        // A handler of the message may have taken this property off its entity, and everything
        // below needs the entity.
        if (!HasEntity()) {
            return;
        }
    }

    const Math::float4 size = NormalSize();
    PivotTransform placement;
    placement.SetTranslation(_position);
    placement.SetRotatePivot(_pivot);
    // A quaternion takes half the angle in radians, hence 360 and not 180: 90 degrees gives pi/4
    // and the rotation (0, 0, 0.707, 0.707).
    const float halfTurn = _angle * std::numbers::pi_v<float> / 360.0f;
    placement.SetRotation(Math::float4(0.0f, 0.0f, std::sin(halfTurn), std::cos(halfTurn)));
    Math::matrix44 transform = placement.GetMatrix();
    Math::float4& row = transform.row(3);
    // Transform holds the corner while _position holds the centre, so half the size comes off:
    // centre x 175 with width 50 is stored as 150.
    row = Math::float4(row.x() - size.x() / 2.0f, row.y() - size.y() / 2.0f, row.z(), row.w());
    GetEntity()->SetMatrix44(Attr::Transform, transform);
}

// Elapsed time is capped at the duration, so the last step lands exactly on the end and still
// returns true; the end is reported a frame later. A duration of 0 returns false at once, which
// keeps the division below from dividing by zero.
bool AnimationProperty::StepSetPosition(W2DGraphicsFeature::SetPosition& travel, float dt) {
    if (travel.duration <= travel.elapsed) {
        return false;
    }
    const float t = std::min(travel.elapsed + dt, travel.duration);
    travel.elapsed = t;
    const Math::float4 size = NormalSize();
    const float u = t / travel.duration;
    Math::float2 centre;
    if (travel.isCurve) {
        centre = W2DGraphicsFeature::W2DGraphicsProperty::CurveCentre(travel, u, size.x(), size.y());
    } else {
        // Start and end are corners and are shifted to centres first. From x 100 to 300 with width
        // 50, a quarter of the way gives 125 + 200 * 0.25 = 175.
        const float sx = travel.start.x() + size.x() / 2.0f;
        const float sy = travel.start.y() + size.y() / 2.0f;
        const float ex = travel.end.x() + size.x() / 2.0f;
        const float ey = travel.end.y() + size.y() / 2.0f;
        centre = Math::float2(sx - (sx - ex) * u, sy - (sy - ey) * u);
    }
    // A travel changes x and y only; the depth is carried over from the current matrix.
    const float z = GetEntity()->GetMatrix44(Attr::Transform).row(3).z();
    _position = Math::float4(centre.x(), centre.y(), z, 1.0f);
    return true;
}

} // namespace W2DGameFeature
