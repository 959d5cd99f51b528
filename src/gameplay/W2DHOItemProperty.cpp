/*
 * Passes clicks, drags and enable switches on one object to the mini-games manager, and moves the
 * object itself in two ways: an animated glide after a drag, and a small step per frame for a
 * coward object. Both aim at the home position taken from the Transform at activation, which layer
 * scrolling shifts along. A link to another entity can show or hide the object, but SetItemShown
 * first asks the active mini-game. Activation has to read the home and the link before the frame
 * callback uses them, and saving writes the home back unless the level keeps moved objects.
 */
#include "gameplay/W2DHOItemProperty.h"

#include "game/BaseGameFeatureUnit.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGame.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/SetEnable.h"
#include "ui/UIManager.h"
#include "views/InterfaceManagerBase.h"
#include "w2d/W2DGraphicsMessages.h"

#include <algorithm>
#include <cmath>

namespace W2DGameFeature {

CORVANE_IMPLEMENT_CLASS(W2DGameFeature::W2DHOItemProperty, "WHTP", Game::Property);

namespace {

// Added to the flight radius to get the reach when the entity has no positive CowardDistance.
constexpr float kCowardMargin = 15.0f;
// Units per second, since it is multiplied by the frame time; it is also the upper limit for a
// speed derived from CowardDistance.
constexpr float kCowardSpeed = 200.0f;

void HOItemToMiniGames(const Ptr<Messaging::Message>& message) {
    if (MiniGamesManagerBase::HasInstance()) {
        MiniGamesManagerBase::Instance()->HandleMessage(message);
    }
}

} // namespace

W2DHOItemProperty::W2DHOItemProperty() = default;

W2DHOItemProperty::~W2DHOItemProperty() = default;

Util::Array<Util::String> W2DHOItemProperty::KeepPositionFragments() {
    return PropertyCalls::ConfiguredName("content", "ho_keep_position", "").Tokenize(";", ' ');
}

void W2DHOItemProperty::SetupAcceptedMessages() {
    const Messaging::Id* const ids[] = {&W2DInputFeature::Clicked::MessageId,
                                        &W2DInputFeature::StartDrag::MessageId,
                                        &W2DInputFeature::StopDrag::MessageId,
                                        &W2DGraphicsFeature::AnimationFinished::MessageId,
                                        &Actions::SetEnable::MessageId,
                                        &SetGoHomeTime::MessageId,
                                        &DebugShow::MessageId,
                                        &SetMovableState::MessageId,
                                        &W2DGraphicsFeature::CorvaneMoveXY::MessageId};
    for (const Messaging::Id* id : ids) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

// OnBeginFrame depends on this registration: without it a coward object would stand still and the
// link would not be attached.
void W2DHOItemProperty::SetupCallbacks() {
    GetEntity()->RegisterPropertyCallback(this, Game::Entity::BeginFrame);
}

void W2DHOItemProperty::OnActivate() {
    Game::Property::OnActivate();
    const Game::Entity& entity = *GetEntity();
    _homeTransform = entity.GetMatrix44(Attr::Transform);
    _homePosition = _homeTransform.row(3);
    // Data without these columns has neither coward nor draggable objects.
    _coward = entity.HasAttr(Attr::Coward) && entity.GetBool(Attr::Coward);
    // Remembered because OnStopDrag switches the attribute off and the end of the glide switches
    // it on; OnSave puts this starting value back.
    _draggableAtStart = entity.HasAttr(Attr::Draggable) && entity.GetBool(Attr::Draggable);
    _link.Read(entity);
    _ownGuid = entity.GetGuid(Attr::Guid);
    // Without the attribute the distance stays at -1, which CowardStep takes as not configured,
    // like any value that is not positive.
    if (entity.HasAttr(Attr::CowardDistance)) {
        _cowardDistance = entity.GetInt(Attr::CowardDistance);
    }
}

void W2DHOItemProperty::OnDeactivate() {
    _link.Detach(this);
    Game::Property::OnDeactivate();
}

// In a level that keeps positions, both the Transform and the Draggable flag stay as they are.
// Elsewhere the whole home matrix is restored, so coward steps and unfinished glides leave no
// trace in the save.
void W2DHOItemProperty::OnSave() {
    Game::Property::OnSave();
    const Ptr<Game::Entity>& entity = GetEntity();
    if (PropertyCalls::ContainsAnyFragment(entity->GetString(Attr::Level), KeepPositionFragments())) {
        return;
    }
    entity->SetMatrix44(Attr::Transform, _homeTransform);
    SetDraggable(_draggableAtStart);
}

void W2DHOItemProperty::SetDraggable(bool draggable) {
    if (HasEntity() && GetEntity()->HasAttr(Attr::Draggable)) {
        GetEntity()->SetBool(Attr::Draggable, draggable);
    }
}

void W2DHOItemProperty::OnBeginFrame() {
    UpdateCoward();
    bool away = false;
    if (_link.TryAttach(this, away)) {
        SetItemShown(away);
    }
}

void W2DHOItemProperty::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        OnClicked(message);
    } else if (message->CheckId(SetMovableState::MessageId)) {
        // An object without a link ignores this message.
        if (_link.HasLink() && HasEntity()) {
            SetItemShown(message.Cast<SetMovableState>()->state);
        }
    } else if (message->CheckId(W2DInputFeature::StartDrag::MessageId)) {
        HOItemToMiniGames(message);
    } else if (message->CheckId(W2DInputFeature::StopDrag::MessageId)) {
        OnStopDrag(message);
    } else if (message->CheckId(W2DGraphicsFeature::AnimationFinished::MessageId)) {
        // Each drop that starts a glide makes a new key, so the end of an older glide or of
        // another animation does not make the object draggable too early.
        if (message.Cast<W2DGraphicsFeature::AnimationFinished>()->animationKey == _homeAnimationKey) {
            SetDraggable(true);
        }
    } else if (message->CheckId(Actions::SetEnable::MessageId)) {
        HOItemToMiniGames(message);
    } else if (message->CheckId(SetGoHomeTime::MessageId)) {
        _goHomeTime = message.Cast<SetGoHomeTime>()->time;
    } else if (message->CheckId(DebugShow::MessageId)) {
        // Accepted so that data may send it; nothing to show.
    } else if (message->CheckId(W2DGraphicsFeature::CorvaneMoveXY::MessageId)) {
        // The object's home scrolls with its layer: a save writes it, and an
        // object put back where the unscrolled lawn had it would stand apart
        // from its layer after a restart.
        const W2DGraphicsFeature::CorvaneMoveXY& move = *message.Cast<W2DGraphicsFeature::CorvaneMoveXY>();
        _homePosition = Math::float4(_homePosition.x() + move.dx, _homePosition.y() + move.dy, _homePosition.z(),
                                     _homePosition.w());
        // The home is held twice and both copies must shift together: the glide and the coward's
        // walk use _homePosition, a save uses this matrix. A home at (100, 50) moved by dx -20
        // becomes (80, 50) in both.
        _homeTransform.row(3) = Math::float4(_homeTransform.row(3).x() + move.dx,
                                             _homeTransform.row(3).y() + move.dy, _homeTransform.row(3).z(),
                                             _homeTransform.row(3).w());
    } else {
        Game::Property::HandleMessage(message);
    }
}

void W2DHOItemProperty::OnClicked(const Ptr<Messaging::Message>& message) {
    const Util::Guid& clicked = message.Cast<W2DInputFeature::Clicked>()->guid;
    if (clicked == _ownGuid) {
        if (HasEntity() && !GetEntity()->GetBool(Attr::W2DEnabled)) {
            PropertyCalls::PlayEmptyClick();
        }
        // A disabled object still tells the game: it decides what a click on it means.
        HOItemToMiniGames(message);
        return;
    }
    // A click on some other entity matters just when the link recognises its Guid; the link then
    // also supplies the state to show.
    bool away = false;
    if (_link.IsLinked(clicked, away)) {
        SetItemShown(away);
    }
}

void W2DHOItemProperty::OnStopDrag(const Ptr<Messaging::Message>& message) {
    if (!HasEntity()) {
        return;
    }
    const Ptr<Game::Entity> entity = GetEntity();
    // Asked before the manager gets the drop below, so whatever it does with that message cannot
    // change this answer. When blocked, the object stays where it was dropped and its Draggable
    // flag is unchanged, but the manager and the UI still hear of the drop.
    const bool blocked = MiniGamesManagerBase::HasInstance() && MiniGamesManagerBase::Instance()->IsItemReturnBlocked();
    if (!blocked) {
        // Keeps the object from being picked up in mid-glide. The AnimationFinished message with
        // the key generated here makes it draggable again.
        SetDraggable(false);
        _homeAnimationKey.Generate();
        const Math::float4 position = entity->GetMatrix44(Attr::Transform).row(3);
        Ptr<W2DGraphicsFeature::SetPosition> glide = W2DGraphicsFeature::SetPosition::Create();
        glide->animationKey = _homeAnimationKey;
        glide->start = Math::float2(position.x(), position.y());
        glide->end = Math::float2(_homePosition.x(), _homePosition.y());
        glide->duration = _goHomeTime;
        glide->elapsed = 0.0f;
        entity->GetDispatcher()->HandleMessage(glide);
    }
    HOItemToMiniGames(message);
    if (UIManager::HasInstance() && UIManager::Instance()->GetEventDispatcher().IsValid()) {
        Ptr<W2DInputFeature::StopDrag> stop = W2DInputFeature::StopDrag::Create();
        stop->guid = entity->GetGuid(Attr::Guid);
        UIManager::Instance()->GetEventDispatcher()->HandleMessage(stop);
    }
}

// Asks the first active mini-game and acts on the reply at once, so that game has to answer while
// it handles the message.
void W2DHOItemProperty::SetItemShown(bool shown) {
    if (!MiniGamesManagerBase::HasInstance()) {
        return;
    }
    const Util::Array<Ptr<MiniGame>> active =
        MiniGamesManagerBase::Instance()->GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel());
    if (active.IsEmpty()) {
        return;
    }
    Ptr<UseItemInMinigame> use = UseItemInMinigame::Create();
    use->guid = _ownGuid;
    // Preset to true, so a game that leaves the field alone agrees; setting it to false refuses,
    // and the object keeps its state.
    use->used = true;
    active[0]->HandleMessage(use);
    if (HasEntity() && use->used) {
        PropertyCalls::SendSetEnable(GetEntity(), _ownGuid, shown);
        PropertyCalls::SendVisibility(GetEntity(), _ownGuid, shown);
    }
}

bool W2DHOItemProperty::CowardStep(const Math::float2& mouse, const Math::float4& position, float& outX,
                                   float& outY) const {
    const Math::float4 size = GetEntity()->GetFloat4(Attr::NormalSize);
    const float b = std::max(size.x(), size.y());
    // The flight radius grows with the larger side. A size of 100 by 60 gives (sqrt(50) + 50) *
    // 1.5, about 85.6, and so a default reach of about 100.6.
    const float radius = (std::sqrt(b / 2.0f) + b / 2.0f) * 1.5f;
    float reach = radius + kCowardMargin;
    float speed = kCowardSpeed;
    // The configured distance replaces the reach but not the radius. A distance of 50 gives speed
    // 100; from 100 upwards the speed stays at 200.
    if (_cowardDistance > 0) {
        reach = static_cast<float>(_cowardDistance);
        speed = std::min(2.0f * static_cast<float>(_cowardDistance), kCowardSpeed);
    }
    // The position is the top-left corner, while the distance to the mouse is measured from the
    // object's centre.
    const float cx = position.x() + size.x() / 2.0f;
    const float cy = position.y() + size.y() / 2.0f;
    const float d = std::hypot(cx - mouse.x(), cy - mouse.y());
    const float homeDx = _homePosition.x() - position.x();
    const float homeDy = _homePosition.y() - position.y();
    const float h = std::hypot(homeDx, homeDy);
    const float t = PropertyCalls::FrameTimeSec();

    if (d < radius && h < reach) {
        // The mouse exactly on the centre gives no direction: flee upwards.
        const float ux = d > 0.0f ? (cx - mouse.x()) / d : 0.0f;
        const float uy = d > 0.0f ? (cy - mouse.y()) / d : -1.0f;
        // The flight slows down the further the object is from home. With speed 200 and reach 100,
        // it flees at 200 from home itself, at 100 when 50 away, and comes to rest towards 100.
        const float w = speed * (reach - h) / reach;
        outX = position.x() + ux * w * t;
        outY = position.y() + uy * w * t;
        return true;
    }
    const bool away = position.x() != _homePosition.x() || position.y() != _homePosition.y() ||
                      position.z() != _homePosition.z() || position.w() != _homePosition.w();
    // Only z (or w) apart from home: there is no way to walk, it is home.
    if (!away || d <= reach || h == 0.0f) {
        return false;
    }
    // The walk home uses the plain distance as its speed, so with a distance of 50 it returns at
    // 50 although it may flee at up to 100.
    const float walkSpeed = _cowardDistance > 0 ? static_cast<float>(_cowardDistance) : speed;
    const float stepX = homeDx / h * t * walkSpeed;
    const float stepY = homeDy / h * t * walkSpeed;
    // Assumes the worst case, a step straight towards the mouse. With radius 85.6 and d 101, a
    // step of 3 leaves 98 and is taken; a step of 20 would leave 81, so the object waits rather
    // than walk into the flight zone.
    if (d - std::hypot(stepX, stepY) > radius) {
        // A step longer than the way left on an axis lands exactly on home. With 2 left and a step
        // of 3, x becomes the home x, so the object does not swing back and forth around it.
        outX = std::fabs(stepX) > std::fabs(homeDx) ? _homePosition.x() : position.x() + stepX;
        outY = std::fabs(stepY) > std::fabs(homeDy) ? _homePosition.y() : position.y() + stepY;
    } else {
        outX = position.x();
        outY = position.y();
    }
    return true;
}

void W2DHOItemProperty::UpdateCoward() {
    if (!_coward || !HasEntity()) {
        return;
    }
    if (InterfaceManagerBase::HasInstance()) {
        const InterfaceManagerBase* interface = InterfaceManagerBase::Instance();
        // The object freezes while the player cannot act, so it does not run from a mouse that is
        // being used for something else.
        if (interface->IsLoadScreenActive() || interface->IsInputBlocked() || interface->IsPauseShown()) {
            return;
        }
    }
    Input::InputServer* input = Input::InputServer::Instance();
    if (input == nullptr || !input->GetDefaultMouse().IsValid()) {
        return;
    }
    const Ptr<Game::Entity> entity = GetEntity();
    const Math::float4 position = entity->GetMatrix44(Attr::Transform).row(3);
    float x = 0.0f;
    float y = 0.0f;
    if (!CowardStep(input->GetDefaultMouse()->GetPixelPosition(), position, x, y)) {
        return;
    }
    Math::matrix44 transform;
    transform.row(3) = Math::float4(x, y, position.z(), 1.0f);
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(transform);
    entity->GetDispatcher()->HandleMessage(update);
    // The next frame reads its starting position from this attribute, so the step has to be stored
    // here for the movement to add up.
    entity->SetMatrix44(Attr::Transform, transform);
}

} // namespace W2DGameFeature
