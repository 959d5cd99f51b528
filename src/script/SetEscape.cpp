/*
 * Passes the parsed flag to the interface manager as a message on each Update, and returns false
 * at once without waiting for an effect.
 */
#include "script/SetEscape.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "script/ScriptStatement.h"
#include "views/InterfaceManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetEscape, "ASES", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetEscape);
[[maybe_unused]] static const bool setEscapeEnabledIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetEscape", "enabled");

SetEscape::SetEscape() = default;

SetEscape::~SetEscape() = default;

void SetEscape::ParseArgs(const Util::CommandLineArgs& args) {
    // An absent key leaves the member alone, so its initial value or one from an earlier parse
    // stays in force.
    if (args.HasArg("enabled")) {
        _enabled = args.GetBool("enabled", false);
    }
}

bool SetEscape::Update() {
    Ptr<W2DGameFeature::SetEscape> message = W2DGameFeature::SetEscape::Create();
    message->enabled = _enabled;
    SendToSingleton<InterfaceManagerBase>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
