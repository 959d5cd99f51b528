/*
 * Sends the sound manager a StopAmbient message with no sound name set.
 */
#include "script/StopAmbient.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StopAmbient, "SAMC", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::StopAmbient);

StopAmbient::StopAmbient() = default;

StopAmbient::~StopAmbient() = default;

bool StopAmbient::Update() {
    SendToSingleton<SoundManager>(Ptr<Messaging::Message>(W2DGameFeature::StopAmbient::Create()));
    // The action is over once the message is sent and waits for no reply.
    return false;
}

} // namespace Actions
