#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

namespace Game {
class Entity;
}
namespace W2D {
class W2DEntity;
class W2DParticleEntity;
class W2DStage;
}

namespace W2DGameFeature {

// What the item and hot-spot properties ask of the managers and the scene in
// the same way: configured effect names, sounds, entity look-ups and the
// enable/visibility pair they send their own entities. Every call copes with
// an absent manager by doing nothing (tests run with only the ones they need).
class PropertyCalls {
public:
    // ConfigManager's value for section/key when it has one, else the default.
    static Util::String ConfiguredName(const char* section, const char* key, const char* defaultName);
    // A StartEffect with the name and the value 0 to the sound manager.
    static void PlayEffect(const Util::String& name);
    // "sounds"/"empty_click", default "click_empty_2".
    static void PlayEmptyClick();

    // The entity whose Guid is the value; null when none (no error).
    static Ptr<Game::Entity> FindEntity(const Util::Guid& guid);
    // The entity's PositionStart, false when it has none.
    static bool IsAtStartPosition(const Ptr<Game::Entity>& entity);
    // True when any mini-game is active on the current level.
    static bool IsMiniGameActiveOnLevel();

    // Actions::SetEnable naming the Guid with the state, to the entity.
    static void SendSetEnable(const Ptr<Game::Entity>& entity, const Util::Guid& guid, bool state);
    // W2DGraphicsFeature::SetVisibilityMsg (faded false) to the entity.
    static void SendVisibility(const Ptr<Game::Entity>& entity, const Util::Guid& guid, bool visible);
    // The same to the entity whose Name is the text, with its own Guid; false
    // when there is none. With failOnMissing a missing one is the entity
    // manager's fatal error.
    static bool SendVisibilityByName(const Util::String& name, bool visible, bool failOnMissing);

    // True when the name contains one of the fragments.
    static bool ContainsAnyFragment(const Util::String& name, const Util::Array<Util::String>& fragments);
    // The frame time of the game clock, 0 while it is paused or absent.
    static float FrameTimeSec();
    // One frame of a pulsing spot's cycle: the time runs up to the period,
    // where the opacity is back at 1 and the cycle starts over. Returns the
    // opacity 1 - 0.5 sin(pi t / period).
    static float PulseStep(float& pulseTime, float periodSec, float frameTimeSec);
    // The game clock's time, 0 without one.
    static double TimeSec();
    // The 2D graphics unit's "worldstage", else the 2D server's current stage.
    static Ptr<W2D::W2DStage> WorldStage();
    // Takes the particle off its stage; true when it was attached or had
    // finished (a finished particle has taken itself out already).
    static bool TakeParticleOff(const Ptr<W2D::W2DParticleEntity>& particle);
};

} // namespace W2DGameFeature
