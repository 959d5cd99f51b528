/*
 * Turns the script argument "sound" into a StartEffect message for the sound manager. The name is
 * read once in ParseArgs and sent by Update, so the arguments must be parsed first.
 */
#include "script/StartEffect.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StartEffect, "STEF", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::StartEffect);

StartEffect::StartEffect() = default;

StartEffect::~StartEffect() = default;

void StartEffect::ParseArgs(const Util::CommandLineArgs& args) {
    // A missing argument is not reported; the name just keeps its earlier value.
    if (args.HasArg("sound")) {
        _sound = args.GetString("sound");
    }
}

bool StartEffect::Update() {
    Ptr<W2DGameFeature::StartEffect> message = W2DGameFeature::StartEffect::Create();
    message->sound = _sound;
    SendToSingleton<SoundManager>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
