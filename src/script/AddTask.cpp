/*
 * Hands the task's Guid to the tasks manager, or does nothing when there is no manager.
 */
#include "script/AddTask.h"

#include "foundation/core/RttiMacros.h"
#include "managers/TasksManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::AddTask, "TADD", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::AddTask);

AddTask::AddTask() = default;

AddTask::~AddTask() = default;

void AddTask::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("task")) {
        _task = Util::Guid::FromStringStatic(args.GetString("task"));
    }
}

bool AddTask::Update() {
    // Update and Finish share this one path, so running the action and cutting it short have the
    // same effect.
    Finish();
    return false;
}

void AddTask::Finish() {
    if (TasksManager::HasInstance()) {
        TasksManager::Instance()->AddTask(_task);
    }
}

} // namespace Actions
