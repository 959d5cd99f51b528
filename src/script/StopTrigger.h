/*
 * Declares a one-step action whose only state is the guid of the trigger to stop.
 */
#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Stops the trigger named by "triggerguid".
class StopTrigger : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::StopTrigger);
    CORVANE_DECLARE_MSGID;

public:
    StopTrigger();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~StopTrigger() override;

private:
    // Stays default-constructed until ParseArgs finds "triggerguid".
    Util::Guid _trigger;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::StopTrigger);
