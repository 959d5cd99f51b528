#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Completes the task named by "task"; finished without running, it
// completes it all the same.
class CompleteTask : public Action {
    CORVANE_DECLARE_CLASS(Actions::CompleteTask);
    CORVANE_DECLARE_MSGID;

public:
    CompleteTask();

    void Finish() override;
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~CompleteTask() override;

private:
    Util::Guid _task;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::CompleteTask);
