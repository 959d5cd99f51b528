/*
 * Loads trigger rows from the game database, builds those of the current level and steps them once
 * a frame. OnFrame passes the built triggers to Update, which runs the active ones and puts a
 * waiting one into _queue when its condition holds; RunQueue then runs the queued ones. _inLevel
 * runs parallel to _triggers, so code that changes the list has to empty or rebuild it. A save
 * goes in a fixed order of progress, rows and unbuild. Calls by name or guid all go through the
 * two Find methods.
 */
#include "script/TriggersManager.h"

#include "db/Database.h"
#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "foundation/core/Factory.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameAttributes.h"
#include "game/InterfaceSeams.h"
#include "graphics/input/InputServer.h"
#include "graphics/input/Mouse.h"

CORVANE_IMPLEMENT_NAMED_CLASS(TriggersManager, "TriggersManager", "TRMA", Game::Manager);

namespace {

const char* const kTriggersManagerTable = "_Instance_Trigger";

// A load screen is up or the game window has lost the focus.
bool TriggersManagerIsBlocked() {
    const Game::InterfaceSeams& seams = Game::Interface();
    // The seam is an optional callback; when none is set, no load screen is assumed.
    if (seams.isLoadScreenActive && seams.isLoadScreenActive()) {
        return true;
    }
    const Input::InputServer* input = Input::InputServer::Instance();
    return input != nullptr && input->GetDefaultMouse().IsValid() && input->GetDefaultMouse()->IsFocusLost();
}

} // namespace

TriggersManager::TriggersManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

TriggersManager::~TriggersManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void TriggersManager::OnDeactivate() {
    ClearTriggers();
    Game::Manager::OnDeactivate();
}

void TriggersManager::OnFrame() {
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    const bool blocked = TriggersManagerIsBlocked();
    // Leaving here also skips the base class's OnFrame and RunQueue, so queued entries neither
    // become ready nor run while paused.
    if (_paused) {
        return;
    }
    if (_loaded) {
        // Counted once: nothing adds triggers during the pass.
        const int count = _triggers.Size();
        // The size test catches a list that was read again for the same level: LoadTriggers
        // empties _inLevel, so 0 flags against 12 triggers force a new flagging.
        if (level != _flaggedLevel || _inLevel.Size() != count) {
            FlagLevel(level);
        }
        // The size is read again at each step because a trigger's actions may end in
        // ClearTriggers, which empties both arrays under the loop.
        for (int i = 0; i < count && i < _triggers.Size(); i++) {
            // The list holds the trigger for the whole pass: no reference taken.
            Script::Trigger& trigger = *_triggers[i];
            if (!_inLevel[i] || !trigger.IsBuilt()) {
                continue;
            }
            // The block holds back only this step; RunQueue below does not look at it.
            if (!blocked || trigger.GetCategory() == "Animation") {
                Update(trigger);
            }
        }
        RunQueue(level);
    }
    Game::Manager::OnFrame();
}

void TriggersManager::FlagLevel(const Util::String& level) {
    _flaggedLevel = level;
    _inLevel.Clear();
    for (const Ptr<Script::Trigger>& trigger : _triggers) {
        _inLevel.Append(trigger->GetLevel() == level);
    }
}

// An entry queued in frame 10 arrives with ready false; this call only marks it in frame 10 and
// runs it in frame 11. Each entry is either due or kept, so none runs twice.
void TriggersManager::RunQueue(const Util::String& level) {
    const int count = _queue.Size();
    Util::Array<QueueEntry> due;
    Util::Array<QueueEntry> kept;
    for (int i = 0; i < count; i++) {
        QueueEntry entry = _queue[i];
        if (entry.ready) {
            due.Append(entry);
        } else {
            entry.ready = true;
            kept.Append(entry);
        }
    }
    // The queue is settled before any trigger runs: a run may stop or start others.
    for (int i = count; i < _queue.Size(); i++) {
        kept.Append(_queue[i]);
    }
    _queue = kept;
    // The entries in due hold their own references, so a trigger stays alive here even if a run
    // clears the manager's list.
    for (const QueueEntry& entry : due) {
        const Ptr<Script::Trigger>& trigger = entry.trigger;
        // Between queueing and running a trigger may have been unbuilt, finished or left behind by
        // a level change. Such an entry is dropped, not queued again. ClearTriggers does not empty
        // the queue, so its entries are sorted out here too.
        if (trigger->IsBuilt() && !trigger->IsFinished() && trigger->GetLevel() == level) {
            trigger->Run();
        }
    }
}

void TriggersManager::UpdateTrigger(const Ptr<Script::Trigger>& trigger) {
    Update(*trigger);
}

void TriggersManager::Update(Script::Trigger& trigger) {
    switch (trigger.GetState()) {
    case Script::Trigger::NotStarted:
        if (trigger.CheckCondition()) {
            // Earlier entries are not searched: a trigger whose condition holds in two passes
            // before it starts is queued twice.
            _queue.Append(QueueEntry{&trigger, false});
        }
        break;
    case Script::Trigger::Running:
    case Script::Trigger::Forced: {
        // Held while its actions run: they may reset the managers.
        const Ptr<Script::Trigger> held(&trigger);
        held->Run();
        break;
    }
    default:
        break;
    }
}

void TriggersManager::OnLoad() {
    // OnSave leaves _loaded set, so a load after a save builds from the list in memory. The table
    // is read again only after ClearTriggers.
    if (!_loaded) {
        LoadTriggers();
    }
    BuildLevelTriggers();
    Game::Manager::OnLoad();
}

void TriggersManager::OnSave() {
    // Progress has to be stored before the rows are written, and the unbuild has to come last,
    // because SaveTriggers passes over triggers that are not built.
    StoreProgress();
    SaveTriggers();
    UnbuildLevelTriggers();
    Game::Manager::OnSave();
}

void TriggersManager::OnReset() {
    ClearTriggers();
}

// Rows are appended to the list as it stands, so a second call without ClearTriggers would enter
// the triggers twice.
void TriggersManager::LoadTriggers() {
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetDatabase(GetGameDatabase());
    reader->SetTableName(kTriggersManagerTable);
    if (!GetGameDatabase().IsValid() || !GetGameDatabase()->HasTable(kTriggersManagerTable) || !reader->Open()) {
        // _loaded is still false here, so OnFrame would step no trigger and the next OnLoad would
        // try the table again.
        Core::Error("Can't open triggers table!");
        return;
    }
    const int rows = reader->GetNumRows();
    for (int row = 0; row < rows; row++) {
        reader->SetToRow(row);
        Ptr<Script::Trigger> trigger =
            static_cast<Script::Trigger*>(Core::Factory::Instance()->Create(Util::String("Trigger")));
        trigger->InitFromRow(reader);
        // A row that gives no valid trigger is left out, and its object goes with the local
        // reference.
        if (trigger->IsValid()) {
            _triggers.Append(trigger);
        }
    }
    reader->Close();
    _inLevel.Clear();
    _loaded = true;
}

void TriggersManager::ClearTriggers() {
    // Built triggers are unbuilt while the list still holds them; clearing the list first would
    // lose the way to reach them.
    for (const Ptr<Script::Trigger>& trigger : _triggers) {
        if (trigger->IsBuilt()) {
            trigger->Unbuild();
        }
    }
    _triggers.Clear();
    _inLevel.Clear();
    _warnedNames.Clear();
    _loaded = false;
}

void TriggersManager::BuildLevelTriggers() {
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    for (const Ptr<Script::Trigger>& trigger : _triggers) {
        // Finished triggers are not built again, and the IsBuilt test lets this be called
        // repeatedly without building one twice.
        if (trigger->GetLevel() == level && !trigger->IsBuilt() && !trigger->IsFinished()) {
            trigger->Build();
        }
    }
}

void TriggersManager::UnbuildLevelTriggers() {
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    for (const Ptr<Script::Trigger>& trigger : _triggers) {
        if (trigger->GetLevel() == level && trigger->IsBuilt()) {
            trigger->Unbuild();
        }
    }
}

void TriggersManager::StoreProgress() {
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    for (const Ptr<Script::Trigger>& trigger : _triggers) {
        // Only the Running state counts here; a Forced trigger is passed over.
        if (trigger->GetLevel() == level && trigger->GetState() == Script::Trigger::Running) {
            trigger->StoreProgress();
        }
    }
}

void TriggersManager::SaveTriggers() {
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetDatabase(GetGameDatabase());
    writer->SetTableName(kTriggersManagerTable);
    // The columns are declared before Open, with the guid as the primary one that tells the rows
    // apart.
    writer->AddColumn(Db::Column(Attr::TaskGUID, Db::Column::Primary));
    writer->AddColumn(Db::Column(Attr::State, Db::Column::Default));
    writer->AddColumn(Db::Column(Attr::CurrentAction, Db::Column::Default));
    if (!GetGameDatabase().IsValid() || !writer->Open()) {
        return;
    }
    for (const Ptr<Script::Trigger>& trigger : _triggers) {
        if (trigger->IsBuilt()) {
            trigger->SaveToRow(writer);
        }
    }
    writer->Close();
}

void TriggersManager::StartTrigger(const Util::String& name) {
    if (const Ptr<Script::Trigger> trigger = FindTrigger(name)) {
        trigger->Start();
    }
}

void TriggersManager::StopTrigger(const Util::String& name) {
    if (const Ptr<Script::Trigger> trigger = FindTrigger(name)) {
        trigger->Stop();
    }
}

void TriggersManager::StartTriggerByGuid(const Util::Guid& guid) {
    if (const Ptr<Script::Trigger> trigger = FindTriggerByGuid(guid)) {
        trigger->Start();
    }
}

void TriggersManager::StopTriggerByGuid(const Util::Guid& guid) {
    if (const Ptr<Script::Trigger> trigger = FindTriggerByGuid(guid)) {
        trigger->Stop();
    }
}

int32_t TriggersManager::GetTriggerState(const Util::String& name) const {
    const Ptr<Script::Trigger> trigger = FindTrigger(name);
    return trigger.IsValid() ? trigger->GetState() : Script::Trigger::None;
}

int32_t TriggersManager::GetTriggerStateByGuid(const Util::Guid& guid) const {
    const Ptr<Script::Trigger> trigger = FindTriggerByGuid(guid);
    return trigger.IsValid() ? trigger->GetState() : Script::Trigger::None;
}

void TriggersManager::SetTriggerState(const Util::String& name, int32_t state) {
    if (const Ptr<Script::Trigger> trigger = FindTrigger(name)) {
        trigger->SetState(state);
    }
}

void TriggersManager::UpdateTriggerByName(const Util::String& name) {
    if (const Ptr<Script::Trigger> trigger = FindTrigger(name)) {
        UpdateTrigger(trigger);
    }
}

// Walks the whole list unless the current level has a match. With 'onFinished' absent here but
// present in three other levels, matches ends at 3 and the result is null; present in one other
// level, it is that trigger.
Ptr<Script::Trigger> TriggersManager::FindTrigger(const Util::String& name) const {
    // Levels reuse names ("onFinished" in every level with a mini-game): a
    // name means the current level's trigger first. Another level's trigger
    // may be meant too (it runs when its level is next built), but only when
    // it is the one trigger of that name: nothing tells which level's is meant.
    const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
    Ptr<Script::Trigger> elsewhere;
    Util::String levels;
    int matches = 0;
    for (const Ptr<Script::Trigger>& trigger : _triggers) {
        if (trigger->GetName() != name) {
            continue;
        }
        if (trigger->GetLevel() == level) {
            // The first match in the current level wins at once, even if triggers of other levels
            // have been counted before it.
            return trigger;
        }
        if (matches++ == 0) {
            elsewhere = trigger;
        }
        // Builds the list for the warning: the levels harbour and tower give 'harbour', 'tower'.
        levels.Append(levels.IsEmpty() ? "'" : ", '");
        levels.Append(trigger->GetLevel() + "'");
    }
    if (matches == 1) {
        return elsewhere;
    }
    // Before the table is read every name is unknown; after, once per name.
    if (_loaded && !_warnedNames.Contains(name)) {
        _warnedNames.Add(name, true);
        if (matches == 0) {
            Core::Warning("TriggersManager: no trigger '%s'; nothing is done with it\n", name.AsCharPtr());
        } else {
            Core::Warning("TriggersManager: trigger '%s' is not in the level '%s' but in several (%s); nothing is "
                          "done with it\n",
                          name.AsCharPtr(), level.AsCharPtr(), levels.AsCharPtr());
        }
    }
    return nullptr;
}

Ptr<Script::Trigger> TriggersManager::FindTriggerByGuid(const Util::Guid& guid) const {
    // The level plays no part here, and an unknown guid gives null without a warning.
    for (const Ptr<Script::Trigger>& trigger : _triggers) {
        if (trigger->GetGuid() == guid) {
            return trigger;
        }
    }
    return nullptr;
}
