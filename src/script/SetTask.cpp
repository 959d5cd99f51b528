/*
 * Gathers three flags from the script and sends them together in one message to the interface
 * manager, finishing at once.
 */
#include "script/SetTask.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "script/ScriptStatement.h"
#include "views/InterfaceManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetTask, "SET1", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetTask);
[[maybe_unused]] static const bool setTaskVisibleIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetTask", "visible");
[[maybe_unused]] static const bool setTaskEnabledIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetTask", "enabled");
[[maybe_unused]] static const bool setTaskOpenedIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetTask", "opened");

SetTask::SetTask() = default;

SetTask::~SetTask() = default;

// Missing keys keep the members' values, which start as visible, enabled and not opened.
void SetTask::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("visible")) {
        _visible = args.GetBool("visible", true);
    }
    if (args.HasArg("enabled")) {
        _enabled = args.GetBool("enabled", true);
    }
    if (args.HasArg("opened")) {
        _opened = args.GetBool("opened", false);
    }
}

bool SetTask::Update() {
    // All three flags go out, given or not. A fresh action with just "opened" true also sends
    // visible true and enabled true, so it asks for a panel hidden earlier to be shown.
    Ptr<W2DGameFeature::SetTask> message = W2DGameFeature::SetTask::Create();
    message->visible = _visible;
    message->enabled = _enabled;
    message->opened = _opened;
    SendToSingleton<InterfaceManagerBase>(message.Cast<Messaging::Message>());
    return false;
}

} // namespace Actions
