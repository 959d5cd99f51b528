/*
 * Copies two independently parsed flags into a message for the interface manager on each Update
 * and returns false without waiting for a reply.
 */
#include "script/SetHint.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "script/ScriptStatement.h"
#include "views/InterfaceManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetHint, "SEH1", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetHint);
[[maybe_unused]] static const bool setHintVisibleIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetHint", "visible");
[[maybe_unused]] static const bool setHintEnabledIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetHint", "enabled");

SetHint::SetHint() = default;

SetHint::~SetHint() = default;

void SetHint::ParseArgs(const Util::CommandLineArgs& args) {
    // Each flag changes only when its key is present. On a fresh action with just "enabled" false,
    // _visible stays true, so Update asks for a button that is shown but disabled.
    if (args.HasArg("visible")) {
        _visible = args.GetBool("visible", true);
    }
    if (args.HasArg("enabled")) {
        _enabled = args.GetBool("enabled", true);
    }
}

bool SetHint::Update() {
    Ptr<W2DGameFeature::SetHint> message = W2DGameFeature::SetHint::Create();
    message->visible = _visible;
    message->enabled = _enabled;
    SendToSingleton<InterfaceManagerBase>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
