#pragma once

#include "script/ConditionEntFromArg.h"

namespace Conditions {

// The trigger "triggerguid" is completed. A state, not an event: true at every
// evaluation while it holds; false when no trigger has the guid.
class TriggerCompleted : public ConditionEntFromArg {
    CORVANE_DECLARE_CLASS(Conditions::TriggerCompleted);
    CORVANE_DECLARE_MSGID;

public:
    TriggerCompleted();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Evaluate() override;

protected:
    ~TriggerCompleted() override;

private:
    Util::Guid _triggerGuid;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::TriggerCompleted);
