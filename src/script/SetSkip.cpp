/*
 * Forwards two parsed flags to the interface manager on each Update, adding a reset mark that no
 * argument can switch off, and returns false at once.
 */
#include "script/SetSkip.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "script/ScriptStatement.h"
#include "views/InterfaceManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetSkip, "SETS", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetSkip);
[[maybe_unused]] static const bool setSkipVisibleIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetSkip", "visible");
[[maybe_unused]] static const bool setSkipEnabledIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetSkip", "enabled");

SetSkip::SetSkip() = default;

SetSkip::~SetSkip() = default;

void SetSkip::ParseArgs(const Util::CommandLineArgs& args) {
    // Both flags start false, so an action without arguments asks for a hidden, disabled button.
    // With only "visible" true it asks for a shown but disabled one.
    if (args.HasArg("visible")) {
        _visible = args.GetBool("visible", false);
    }
    if (args.HasArg("enabled")) {
        _enabled = args.GetBool("enabled", false);
    }
}

bool SetSkip::Update() {
    Ptr<W2DGameFeature::SetSkip> message = W2DGameFeature::SetSkip::Create();
    message->visible = _visible;
    message->enabled = _enabled;
    message->reset = true;
    SendToSingleton<InterfaceManagerBase>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
