/*
 * Sends the sound manager a StopEffect message with no effect name set.
 */
#include "script/StopEffect.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StopEffect, "SPEC", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::StopEffect);

StopEffect::StopEffect() = default;

StopEffect::~StopEffect() = default;

bool StopEffect::Update() {
    SendToSingleton<SoundManager>(Ptr<Messaging::Message>(W2DGameFeature::StopEffect::Create()));
    // False on the first call, so a following action need not wait for another frame.
    return false;
}

} // namespace Actions
