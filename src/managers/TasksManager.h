#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "game/Manager.h"
#include "script/GameTask.h"

// Owns the tasks of "_Instance_Task" by Guid, starts and completes them for
// the task actions (announcing W2DGameFeature::TaskAdded and TaskCompleted to
// its attached ports) and saves their states. It reads the table once and
// keeps the tasks across saves until a reset; every load announces the
// running tasks. A Guid that names no task is warned about and changes
// nothing; of rows with a repeated Guid the first is kept.
class TasksManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(TasksManager);
    CORVANE_DECLARE_SINGLETON(TasksManager)

public:
    TasksManager();

    void OnDeactivate() override;
    void OnLoad() override;
    void OnSave() override;
    void OnReset() override;

    void AddTask(Util::Guid guid);
    void CompleteTask(Util::Guid guid);

    // Null when no task has the Guid.
    Ptr<Script::GameTask> FindTask(const Util::Guid& guid) const;
    Ptr<Script::GameTask> FindTaskByName(const Util::String& name) const;
    const Util::Dictionary<Util::Guid, Ptr<Script::GameTask>>& GetTasks() const { return _tasks; }
    const Util::Array<Ptr<Script::GameTask>>& GetRunningTasks() const { return _runningTasks; }
    const Ptr<Script::GameTask>& GetLastAddedTask() const { return _lastAddedTask; }
    const Ptr<Script::GameTask>& GetLastCompletedTask() const { return _lastCompletedTask; }
    bool IsLoaded() const { return _loaded; }

protected:
    ~TasksManager() override;

private:
    void LoadTasks();
    void SaveTasks();
    // A TaskAdded for each running task, in the order they were started.
    void AnnounceRunningTasks();
    void DropTasks();

    Util::Dictionary<Util::Guid, Ptr<Script::GameTask>> _tasks;
    Util::Array<Ptr<Script::GameTask>> _runningTasks;
    Ptr<Script::GameTask> _lastAddedTask;
    Ptr<Script::GameTask> _lastCompletedTask;
    bool _loaded = false;
};

CORVANE_REGISTER_CLASS(TasksManager);
