/*
 * Gathers stateless helpers that gameplay properties share: configured names, sounds, entity
 * lookup, messages to an entity, game time, the pulse wave and the stage. Most of them first check
 * that the manager they need exists and otherwise return a neutral value such as false, zero or a
 * null pointer. Helpers that take an entity use it unchecked, so the caller has to pass a valid
 * one.
 */
#include "gameplay/PropertyCalls.h"

#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/SetEnable.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

#include <cmath>

namespace W2DGameFeature {

Util::String PropertyCalls::ConfiguredName(const char* section, const char* key, const char* defaultName) {
    // The default stands in only for a missing manager or key; a key that is present but empty is
    // returned as it is.
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr(section, key)) {
        return ConfigManager::Instance()->GetString(section, key);
    }
    return defaultName;
}

void PropertyCalls::PlayEffect(const Util::String& name) {
    if (!SoundManager::HasInstance()) {
        return;
    }
    Ptr<StartEffect> effect = StartEffect::Create();
    effect->sound = name;
    SoundManager::Instance()->HandleMessage(effect);
}

void PropertyCalls::PlayEmptyClick() {
    SoundManager::PlayPlacementEffect("click_empty_2", "empty_click");
}

Ptr<Game::Entity> PropertyCalls::FindEntity(const Util::Guid& guid) {
    // An invalid guid ends here without a search. The caller has to test the result, because the
    // lookup is asked not to fail on a missing entity.
    if (!guid.IsValid() || !EntityManager::HasInstance()) {
        return Ptr<Game::Entity>();
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false);
}

bool PropertyCalls::IsAtStartPosition(const Ptr<Game::Entity>& entity) {
    // An entity without the attribute counts as not at its start.
    return entity->HasAttr(Attr::PositionStart) && entity->GetBool(Attr::PositionStart);
}

bool PropertyCalls::IsMiniGameActiveOnLevel() {
    return MiniGamesManagerBase::HasInstance() &&
           !MiniGamesManagerBase::Instance()->GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel()).IsEmpty();
}

void PropertyCalls::SendSetEnable(const Ptr<Game::Entity>& entity, const Util::Guid& guid, bool state) {
    Ptr<Actions::SetEnable> enable = Actions::SetEnable::Create();
    // The guid travels inside the message, while the entity decides whose dispatcher receives it;
    // the caller has to keep the two matching.
    enable->SetEntityGuid(guid);
    enable->SetState(state);
    entity->GetDispatcher()->HandleMessage(enable);
}

void PropertyCalls::SendVisibility(const Ptr<Game::Entity>& entity, const Util::Guid& guid, bool visible) {
    Ptr<W2DGraphicsFeature::SetVisibilityMsg> visibility = W2DGraphicsFeature::SetVisibilityMsg::Create();
    visibility->visible = visible;
    visibility->guid = guid;
    entity->GetDispatcher()->HandleMessage(visibility);
}

bool PropertyCalls::SendVisibilityByName(const Util::String& name, bool visible, bool failOnMissing) {
    if (!EntityManager::HasInstance()) {
        return false;
    }
    const Ptr<Game::Entity> entity =
        EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, name), failOnMissing);
    // The return value tells whether an entity of that name was found, not whether its visibility
    // changed.
    if (!entity.IsValid()) {
        return false;
    }
    SendVisibility(entity, entity->GetGuid(Attr::Guid), visible);
    return true;
}

bool PropertyCalls::ContainsAnyFragment(const Util::String& name, const Util::Array<Util::String>& fragments) {
    for (const Util::String& fragment : fragments) {
        // Empty fragments are skipped, so a list holding nothing else gives false, as does an
        // empty list. "door_left" with the fragments "" and "left" gives true.
        if (!fragment.IsEmpty() && name.FindStringIndex(fragment, 0) != -1) {
            return true;
        }
    }
    return false;
}

float PropertyCalls::FrameTimeSec() {
    // Without a time source no time passes, so a pulse driven by this value stands still.
    return GameTimeSource::HasInstance() ? static_cast<float>(GameTimeSource::Instance()->GetFrameTime()) : 0.0f;
}

float PropertyCalls::PulseStep(float& pulseTime, float periodSec, float frameTimeSec) {
    // The caller owns pulseTime and passes the same variable each frame. periodSec must be above
    // zero because it is a divisor below. With a period of 2 s, 0.9 plus 0.1 gives alpha 0.5; 1.95
    // plus 0.1 is held at 2, gives about 1 and resets the time to 0.
    pulseTime += frameTimeSec;
    if (pulseTime > periodSec) {
        pulseTime = periodSec;
    }
    const float alpha = 1.0f - 0.5f * std::sin(3.1415927f * pulseTime / periodSec);
    if (pulseTime == periodSec) {
        pulseTime = 0.0f;
    }
    return alpha;
}

double PropertyCalls::TimeSec() {
    return GameTimeSource::HasInstance() ? GameTimeSource::Instance()->GetTime() : 0.0;
}

Ptr<W2D::W2DStage> PropertyCalls::WorldStage() {
    return W2DGraphicsFeatureUnit::FindWorldStage();
}

bool PropertyCalls::TakeParticleOff(const Ptr<W2D::W2DParticleEntity>& particle) {
    if (!particle.IsValid()) {
        return false;
    }
    // An attached particle is removed whether or not it has finished. One that is off the stage
    // gives true only when finished, so false can also mean that it has yet to play.
    if (particle->IsAttached()) {
        W2DGraphicsFeatureUnit::RemoveFromStage(particle.Cast<W2D::W2DEntity>());
        return true;
    }
    return particle->finished;
}

} // namespace W2DGameFeature
