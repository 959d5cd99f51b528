/*
 * Turns the script argument "sound" into a StartAmbient message for the sound manager. ParseArgs
 * has to come before Update, which puts the stored name into a new message on each run.
 */
#include "script/StartAmbient.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StartAmbient, "STAM", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::StartAmbient);

StartAmbient::StartAmbient() = default;

StartAmbient::~StartAmbient() = default;

void StartAmbient::ParseArgs(const Util::CommandLineArgs& args) {
    // Without the argument the name keeps its earlier value, empty on a new action.
    if (args.HasArg("sound")) {
        _sound = args.GetString("sound");
    }
}

bool StartAmbient::Update() {
    Ptr<W2DGameFeature::StartAmbient> message = W2DGameFeature::StartAmbient::Create();
    message->sound = _sound;
    SendToSingleton<SoundManager>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
