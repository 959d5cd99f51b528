/*
 * Turns the script arguments into one message for the sound manager, sent by a single Update that
 * then reports the action as finished.
 */
#include "script/PauseSound.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::PauseSound, "PASN", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::PauseSound);
// The variable exists so that its initialiser declares the argument during static initialisation.
[[maybe_unused]] static const bool pauseSoundContinueIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::PauseSound", "continue");

PauseSound::PauseSound() = default;

PauseSound::~PauseSound() = default;

void PauseSound::ParseArgs(const Util::CommandLineArgs& args) {
    // An argument that is absent leaves its field at the default, so a bare statement pauses the
    // "effect" sound.
    if (args.HasArg("continue")) {
        _continue = args.GetBool("continue", false);
    }
    if (args.HasArg("type")) {
        _type = args.GetString("type");
    }
}

bool PauseSound::Update() {
    Ptr<W2DGameFeature::PauseSound> message = W2DGameFeature::PauseSound::Create();
    message->resume = _continue;
    message->type = _type;
    SendToSingleton<SoundManager>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
