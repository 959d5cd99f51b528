/*
 * Script condition that looks up one trigger by its guid in the TriggersManager and compares its
 * state with Completed.
 */
#include "script/TriggerCompleted.h"

#include "foundation/core/RttiMacros.h"
#include "script/Trigger.h"
#include "script/TriggersManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::TriggerCompleted, "CTCD", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::TriggerCompleted);

TriggerCompleted::TriggerCompleted() = default;

TriggerCompleted::~TriggerCompleted() = default;

void TriggerCompleted::ParseArgs(const Util::CommandLineArgs& args) {
    ConditionEntFromArg::ParseArgs(args);
    _triggerGuid = Util::Guid::FromStringStatic(args.GetString("triggerguid"));
}

bool TriggerCompleted::Evaluate() {
    // The instance test comes first because && stops there, so Instance() is not called before a
    // manager exists.
    return TriggersManager::HasInstance() &&
           TriggersManager::Instance()->GetTriggerStateByGuid(_triggerGuid) == Script::Trigger::Completed;
}

} // namespace Conditions
