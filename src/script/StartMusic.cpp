/*
 * Turns the script argument "sound" into a StartMusic message for the sound manager. Update builds
 * a new message on every run from the name that ParseArgs stored.
 */
#include "script/StartMusic.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StartMusic, "STMU", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::StartMusic);

StartMusic::StartMusic() = default;

StartMusic::~StartMusic() = default;

void StartMusic::ParseArgs(const Util::CommandLineArgs& args) {
    // Without the argument a new action sends an empty name.
    if (args.HasArg("sound")) {
        _sound = args.GetString("sound");
    }
}

bool StartMusic::Update() {
    Ptr<W2DGameFeature::StartMusic> message = W2DGameFeature::StartMusic::Create();
    message->sound = _sound;
    SendToSingleton<SoundManager>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
