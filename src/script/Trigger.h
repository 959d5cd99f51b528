#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

namespace Db {
class Reader;
class Writer;
} // namespace Db
namespace Actions {
class SequenceAction;
}
namespace Conditions {
class Condition;
}

namespace Script {

// One row of "_Instance_Trigger": a condition tree, an action sequence, the
// level it runs in and how far it has got. The triggers manager reads it,
// builds it when its level is entered, checks and runs it every frame and
// saves its progress. Main thread only.
//
// A trigger whose statement guids are nil gets an empty sequence, which ends
// at its first step: such a trigger completes (or, repeating, starts over)
// the first time it runs.
class Trigger : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Script::Trigger);

public:
    enum State : int32_t {
        None = 0,
        NotStarted = 1,
        Running = 2,
        Completed = 3,
        Forced = 4,
        // Ended by a stop before its sequence did; stored as "stopped".
        Stopped = 5,
    };

    Trigger();

    // "notstarted", "running", "completed" or "stopped", exactly; any other
    // text is fatal.
    static State StringToState(const Util::String& text);
    // States 1 to 3 and stopped only; any other state is fatal.
    static const char* StateToString(int32_t state);
    // The progress texts that triggers and tasks share; a fatal error names
    // the owner ("Script::Trigger", "Script::GameTask").
    static int32_t ProgressStateFromText(const Util::String& text, const char* owner);
    static const char* ProgressStateText(int32_t state, const char* owner);

    // Reads the row the reader stands on; a bad "State" text is fatal.
    void InitFromRow(const Ptr<Db::Reader>& reader);
    // Builds and activates both trees through the script manager.
    void Build();
    // Keeps the position, deactivates and drops both trees.
    void Unbuild();
    // Whether the trigger fires now: a forced one always does.
    bool CheckCondition();
    // One step of the sequence; true while it goes on.
    bool Run();
    void Start();
    // Stopped, or notstarted when it repeats; either way from its first action
    // when it is started again.
    void Stop();
    void Finish();
    void Force();
    // Finishes the running action and moves the resume position past it.
    void StoreProgress();
    // A row of "TaskGUID", "State" and "CurrentAction"; a forced trigger
    // writes none.
    void SaveToRow(const Ptr<Db::Writer>& writer);

    int32_t GetState() const { return _state; }
    // Completed or stopped: not built when its level is entered, and not run
    // until it is started again.
    bool IsFinished() const { return _state == Completed || _state == Stopped; }
    void SetState(int32_t state) { _state = state; }
    const Util::String& GetName() const { return _name; }
    const Util::String& GetLevel() const { return _level; }
    const Util::String& GetCategory() const { return _category; }
    const Util::Guid& GetGuid() const { return _guid; }
    int32_t GetCurrentAction() const { return _currentAction; }
    bool IsRepeat() const { return _repeat; }
    bool IsAlwaysRunning() const { return _alwaysRunning; }
    bool IsBuilt() const { return _built; }
    bool IsValid() const { return _valid; }
    bool IsFired() const { return _fired; }
    const Ptr<Actions::SequenceAction>& GetSequence() const { return _sequence; }
    const Ptr<Conditions::Condition>& GetCondition() const { return _condition; }

protected:
    ~Trigger() override;

private:
    void BuildCondition();
    void BuildActions();
    // The sequence continues at the current action when there is one.
    void ApplyCurrentAction();

    Util::Guid _guid;
    Util::String _name;
    Util::String _level;
    Util::String _category;
    Util::Guid _statementBlock;
    Util::Guid _statementRef;
    Util::Guid _conditionBlock;
    Util::Guid _conditionRef;
    bool _repeat = false;
    bool _alwaysRunning = false;
    bool _fired = false;
    int32_t _currentAction = -1;
    int32_t _state = None;
    Ptr<Actions::SequenceAction> _sequence;
    Ptr<Conditions::Condition> _condition;
    bool _valid = false;
    bool _built = false;
};

} // namespace Script

CORVANE_REGISTER_CLASS(Script::Trigger);
