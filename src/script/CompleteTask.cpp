/*
 * Hands a task's Guid, read from the statement, to the tasks manager. The work sits in Finish and
 * Update calls it, so a Finish after an Update hands the same Guid over again.
 */
#include "script/CompleteTask.h"

#include "foundation/core/RttiMacros.h"
#include "managers/TasksManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::CompleteTask, "CTAS", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::CompleteTask);

CompleteTask::CompleteTask() = default;

CompleteTask::~CompleteTask() = default;

void CompleteTask::ParseArgs(const Util::CommandLineArgs& args) {
    // Without "task" the Guid keeps its default value, and Finish still passes that on.
    if (args.HasArg("task")) {
        _task = Util::Guid::FromStringStatic(args.GetString("task"));
    }
}

bool CompleteTask::Update() {
    Finish();
    return false;
}

void CompleteTask::Finish() {
    if (TasksManager::HasInstance()) {
        TasksManager::Instance()->CompleteTask(_task);
    }
}

} // namespace Actions
