/*
 * Sends the sound manager a StopMusic message with no music name set.
 */
#include "script/StopMusic.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StopMusic, "SPMC", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::StopMusic);

StopMusic::StopMusic() = default;

StopMusic::~StopMusic() = default;

bool StopMusic::Update() {
    SendToSingleton<SoundManager>(Ptr<Messaging::Message>(W2DGameFeature::StopMusic::Create()));
    // Nothing is left to wait for here once the message has been sent.
    return false;
}

} // namespace Actions
