/*
 * Moves tasks through their states and keeps _tasks, _runningTasks and the two last-task pointers
 * in step. The first OnLoad reads the table and passes each kept row stored as running to AddTask;
 * later loads only announce the running tasks again. AddTask and CompleteTask change the list, the
 * state and the pointer before they send their message, so a port that calls back sees the
 * finished change. OnReset and OnDeactivate drop everything and clear _loaded, which lets the next
 * load read the table anew.
 */
#include "managers/TasksManager.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "game/GameAttributes.h"
#include "managers/GameMessages.h"

CORVANE_IMPLEMENT_CLASS(TasksManager, "TUMA", Game::Manager);

namespace {
const char* const kTasksManagerTable = "_Instance_Task";
}

TasksManager::TasksManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

TasksManager::~TasksManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void TasksManager::OnDeactivate() {
    Game::Manager::OnDeactivate();
    DropTasks();
    // The tasks are gone: a later load reads them again.
    _loaded = false;
}

void TasksManager::OnReset() {
    DropTasks();
    _loaded = false;
}

void TasksManager::DropTasks() {
    _tasks.Clear();
    _runningTasks.Clear();
    // These must go too, or the getters would still hand out tasks that are no longer in _tasks.
    _lastAddedTask = nullptr;
    _lastCompletedTask = nullptr;
}

void TasksManager::OnLoad() {
    Core::Printf("TasksManager::OnLoad()\n");
    // Only one branch may run: LoadTasks already announces running tasks through AddTask, so doing
    // both would announce them twice.
    if (!_loaded) {
        LoadTasks();
    } else {
        AnnounceRunningTasks();
    }
    Game::Manager::OnLoad();
}

void TasksManager::OnSave() {
    // The tasks stay: play may go on after a save, before any load, and what
    // it changes belongs in the next save.
    SaveTasks();
    Game::Manager::OnSave();
}

void TasksManager::AnnounceRunningTasks() {
    // Copied: a port hearing of a task may start or complete another.
    const Util::Array<Ptr<Script::GameTask>> running = _runningTasks;
    for (const Ptr<Script::GameTask>& task : running) {
        Ptr<W2DGameFeature::TaskAdded> message = W2DGameFeature::TaskAdded::Create();
        message->task = task->GetGuid();
        HandleMessage(message.Cast<Messaging::Message>());
    }
}

void TasksManager::LoadTasks() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (database.IsValid() && database->HasTable(kTasksManagerTable)) {
        Ptr<Db::Reader> reader = Db::Reader::Create();
        reader->SetDatabase(database);
        reader->SetTableName(kTasksManagerTable);
        if (reader->Open()) {
            for (int row = 0; row < reader->GetNumRows(); row++) {
                reader->SetToRow(row);
                Ptr<Script::GameTask> task =
                    static_cast<Script::GameTask*>(Core::Factory::Instance()->Create(Util::String("GameTask")));
                task->InitFromRow(reader);
                // A task that could not be set up from its row never enters _tasks, so lookups do
                // not find it.
                if (!task->IsLoaded()) {
                    continue;
                }
                if (_tasks.Contains(task->GetGuid())) {
                    Core::Warning("TasksManager: task '%s' is listed twice; the first row is kept\n",
                                  task->GetGuid().AsString().AsCharPtr());
                    continue;
                }
                // Must come before AddTask, which looks the Guid up in _tasks and would otherwise
                // warn and do nothing.
                _tasks.Add(task->GetGuid(), task);
                if (task->GetState() == Script::GameTask::Running) {
                    AddTask(task->GetGuid());
                }
            }
            reader->Close();
        }
    }
    // Set even when there was no database or table or the reader did not open; the next attempt to
    // read then waits for a reset or deactivation.
    _loaded = true;
}

void TasksManager::SaveTasks() {
    const Ptr<Db::Database> database = GetGameDatabase();
    if (!database.IsValid()) {
        return;
    }
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(database);
    writer->SetTableName(kTasksManagerTable);
    // The writer declares just these two columns, with Guid as the primary one.
    writer->AddColumn(Db::Column(Attr::Guid, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::State, Db::Column::Default));
    if (!writer->Open()) {
        return;
    }
    // Walks _tasks, not _runningTasks, so completed tasks and those not yet started are written as
    // well.
    for (int i = 0; i < _tasks.Size(); i++) {
        _tasks.ValueAtIndex(i)->SaveToRow(writer);
    }
    writer->Close();
}

Ptr<Script::GameTask> TasksManager::FindTask(const Util::Guid& guid) const {
    const int index = _tasks.FindIndex(guid);
    return index == -1 ? Ptr<Script::GameTask>() : _tasks.ValueAtIndex(index);
}

// Tasks are keyed by Guid, so a name needs a linear search; if two tasks share a name, the first
// in dictionary order is returned.
Ptr<Script::GameTask> TasksManager::FindTaskByName(const Util::String& name) const {
    for (int i = 0; i < _tasks.Size(); i++) {
        if (_tasks.ValueAtIndex(i)->GetName() == name) {
            return _tasks.ValueAtIndex(i);
        }
    }
    return Ptr<Script::GameTask>();
}

void TasksManager::AddTask(Util::Guid guid) {
    Core::Printf("TasksManager::AddTask()\n");
    const Ptr<Script::GameTask> task = FindTask(guid);
    if (!task.IsValid()) {
        Core::Warning("TasksManager::AddTask(): no task '%s'\n", guid.AsString().AsCharPtr());
        return;
    }
    // Starting a running task again does nothing, and a completed one cannot be restarted. The
    // list is tested instead of the Running state because LoadTasks passes tasks whose stored
    // state is already Running but which are not yet listed.
    if (_runningTasks.FindIndex(task) != -1 || task->GetState() == Script::GameTask::Completed) {
        return;
    }
    _runningTasks.Append(task);
    task->SetState(Script::GameTask::Running);
    _lastAddedTask = task;
    Ptr<W2DGameFeature::TaskAdded> message = W2DGameFeature::TaskAdded::Create();
    message->task = guid;
    HandleMessage(message.Cast<Messaging::Message>());
}

void TasksManager::CompleteTask(Util::Guid guid) {
    for (int i = 0; i < _runningTasks.Size(); i++) {
        if (_runningTasks[i]->GetGuid() != guid) {
            continue;
        }
        // Taken before the erase, which removes the list's own reference; the state is then set
        // through this pointer.
        _lastCompletedTask = _runningTasks[i];
        _runningTasks.EraseIndex(i);
        _lastCompletedTask->SetState(Script::GameTask::Completed);
        Ptr<W2DGameFeature::TaskCompleted> message = W2DGameFeature::TaskCompleted::Create();
        message->task = guid;
        HandleMessage(message.Cast<Messaging::Message>());
        // Leaves at once, because the erase shifted the later entries and a port hearing the
        // message may have changed the list as well.
        return;
    }
    // A task that exists but is not running is left as it is without a warning; only an unknown
    // Guid is reported.
    if (!FindTask(guid).IsValid()) {
        Core::Warning("TasksManager::CompleteTask(): no task '%s'\n", guid.AsString().AsCharPtr());
    }
}
