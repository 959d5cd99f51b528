#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"
#include "game/Manager.h"
#include "script/Trigger.h"

// Owns every script trigger: reads them once from "_Instance_Trigger",
// builds the current level's, checks and runs them every frame, starts and
// stops them by name or guid and writes their progress back when the game is
// saved. A trigger whose condition fires in one frame runs from the next.
// While a load screen is up or the window is inactive only triggers of the
// category "Animation" are updated; while paused nothing moves. The main
// thread's singleton.
class TriggersManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(TriggersManager);
    CORVANE_DECLARE_SINGLETON(TriggersManager)

public:
    TriggersManager();

    void OnDeactivate() override;
    void OnFrame() override;
    // Reads the table once, then builds the current level's triggers.
    void OnLoad() override;
    // Stores progress, writes the level's rows, unbuilds the level's triggers.
    void OnSave() override;
    void OnReset() override;

    // Every row in row order; a table that cannot be read is fatal.
    virtual void LoadTriggers();
    // Unbuilds the built triggers and forgets all; the next load reads again.
    virtual void ClearTriggers();

    void BuildLevelTriggers();
    void UnbuildLevelTriggers();
    void StoreProgress();
    // A writer that cannot open leaves the stored rows as they were.
    void SaveTriggers();
    void UpdateTrigger(const Ptr<Script::Trigger>& trigger);

    // These act on the first trigger of the name or guid, in row order; with
    // none they do nothing and the state is 0 (none). A name is looked up in
    // the current level, then among all others, where it must be the only
    // trigger of that name; a name that matches none, or several only in
    // other levels, is warned about once. A guid is looked up anywhere.
    void StartTrigger(const Util::String& name);
    void StopTrigger(const Util::String& name);
    void StartTriggerByGuid(const Util::Guid& guid);
    void StopTriggerByGuid(const Util::Guid& guid);
    int32_t GetTriggerState(const Util::String& name) const;
    int32_t GetTriggerStateByGuid(const Util::Guid& guid) const;
    void SetTriggerState(const Util::String& name, int32_t state);
    void UpdateTriggerByName(const Util::String& name);
    // Null when none matches.
    Ptr<Script::Trigger> FindTrigger(const Util::String& name) const;
    Ptr<Script::Trigger> FindTriggerByGuid(const Util::Guid& guid) const;

    void SetPaused(bool paused) { _paused = paused; }
    bool IsPaused() const { return _paused; }
    bool IsLoaded() const { return _loaded; }
    const Util::Array<Ptr<Script::Trigger>>& GetTriggers() const { return _triggers; }
    int GetQueueSize() const { return _queue.Size(); }

protected:
    ~TriggersManager() override;

private:
    struct QueueEntry {
        Ptr<Script::Trigger> trigger;
        bool ready = false;
    };

    void Update(Script::Trigger& trigger);
    // Which triggers belong to the level, by list position: the frame pass
    // then compares one level name a frame, not one per trigger.
    void FlagLevel(const Util::String& level);
    // Visits each entry present at its start once, in the order queued, so
    // that runs do not depend on where the triggers lie in memory.
    void RunQueue(const Util::String& level);

    bool _paused = false;
    // The same trigger may stand in it more than once.
    Util::Array<QueueEntry> _queue;
    Util::Array<Ptr<Script::Trigger>> _triggers;
    bool _loaded = false;
    Util::String _flaggedLevel;
    Util::Array<bool> _inLevel;
    // Names warned about since the table was read.
    mutable Util::Dictionary<Util::String, bool> _warnedNames;
};

CORVANE_REGISTER_CLASS(TriggersManager);
