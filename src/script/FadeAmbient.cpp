/*
 * Turns script arguments into a fade request for the sound manager. ParseArgs stores direction and
 * level, and Update copies them into a new message.
 */
#include "script/FadeAmbient.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::FadeAmbient, "FDAM", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::FadeAmbient);
// The initialiser is there for its call, which runs during static initialisation; the bool itself
// is not read.
[[maybe_unused]] static const bool fadeAmbientLouderIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::FadeAmbient", "louder");

FadeAmbient::FadeAmbient() = default;

FadeAmbient::~FadeAmbient() = default;

void FadeAmbient::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("louder")) {
        _louder = args.GetBool("louder", false);
    }
    if (args.HasArg("percent")) {
        _percent = args.GetInt("percent", 0);
    }
}

bool FadeAmbient::Update() {
    Ptr<W2DGameFeature::FadeAmbient> message = W2DGameFeature::FadeAmbient::Create();
    message->louder = _louder;
    message->percent = _percent;
    SendToSingleton<SoundManager>(message.Cast<Messaging::Message>());
    // Returns false right after sending: the action does not wait for the fade.
    return false;
}

} // namespace Actions
