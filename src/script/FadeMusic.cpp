/*
 * Sends the sound manager a music fade built from the script arguments. ParseArgs fills the two
 * fields and Update copies them into a fresh message each time it runs.
 */
#include "script/FadeMusic.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::FadeMusic, "FDMU", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::FadeMusic);
[[maybe_unused]] static const bool fadeMusicLouderIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::FadeMusic", "louder");

FadeMusic::FadeMusic() = default;

FadeMusic::~FadeMusic() = default;

void FadeMusic::ParseArgs(const Util::CommandLineArgs& args) {
    // An absent argument leaves its field as it was, so the defaults hold only until a parse
    // supplies a value.
    if (args.HasArg("louder")) {
        _louder = args.GetBool("louder", false);
    }
    if (args.HasArg("percent")) {
        _percent = args.GetInt("percent", 0);
    }
}

bool FadeMusic::Update() {
    Ptr<W2DGameFeature::FadeMusic> message = W2DGameFeature::FadeMusic::Create();
    message->louder = _louder;
    message->percent = _percent;
    SendToSingleton<SoundManager>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
