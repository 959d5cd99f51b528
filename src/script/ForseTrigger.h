#pragma once

#include "script/ActionEntFromArg.h"

namespace Actions {

// Starts the trigger named by "triggerguid": its sequence runs without its
// conditions being asked.
class ForseTrigger : public ActionEntFromArg {
    CORVANE_DECLARE_CLASS(Actions::ForseTrigger);
    CORVANE_DECLARE_MSGID;

public:
    ForseTrigger();

    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~ForseTrigger() override;

private:
    Util::Guid _trigger;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ForseTrigger);
