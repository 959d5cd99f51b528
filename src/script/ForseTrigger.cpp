/*
 * Asks the triggers manager to start one trigger, using the Guid that ParseArgs read from text.
 */
#include "script/ForseTrigger.h"

#include "foundation/core/RttiMacros.h"
#include "script/TriggersManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ForseTrigger, "ASFT", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::ForseTrigger);

ForseTrigger::ForseTrigger() = default;

ForseTrigger::~ForseTrigger() = default;

void ForseTrigger::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("triggerguid")) {
        // Without "triggerguid" this line is skipped and Update passes on the Guid as it was
        // before the parse.
        _trigger = Util::Guid::FromStringStatic(args.GetString("triggerguid"));
    }
}

bool ForseTrigger::Update() {
    if (TriggersManager::HasInstance()) {
        TriggersManager::Instance()->StartTriggerByGuid(_trigger);
    }
    return false;
}

} // namespace Actions
