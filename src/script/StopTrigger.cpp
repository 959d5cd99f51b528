/*
 * Passes a trigger's guid from the script to the triggers manager, which is asked to stop it.
 */
#include "script/StopTrigger.h"

#include "foundation/core/RttiMacros.h"
#include "script/TriggersManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::StopTrigger, "ASV2", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::StopTrigger);

StopTrigger::StopTrigger() = default;

StopTrigger::~StopTrigger() = default;

void StopTrigger::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("triggerguid")) {
        _trigger = Util::Guid::FromStringStatic(args.GetString("triggerguid"));
    }
}

bool StopTrigger::Update() {
    // Without a manager the request is dropped, and the action ends in this step either way.
    if (TriggersManager::HasInstance()) {
        TriggersManager::Instance()->StopTriggerByGuid(_trigger);
    }
    return false;
}

} // namespace Actions
