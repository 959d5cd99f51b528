#pragma once

#include "foundation/util/Guid.h"
#include "script/Action.h"

namespace Actions {

// Adds the task named by "task" to the player's tasks; finished without
// running, it adds it all the same.
class AddTask : public Action {
    CORVANE_DECLARE_CLASS(Actions::AddTask);
    CORVANE_DECLARE_MSGID;

public:
    AddTask();

    void Finish() override;
    void ParseArgs(const Util::CommandLineArgs& args) override;
    bool Update() override;

protected:
    ~AddTask() override;

private:
    Util::Guid _task;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::AddTask);
