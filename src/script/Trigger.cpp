#include "script/Trigger.h"

#include "db/Reader.h"
#include "db/Writer.h"
#include "foundation/core/Debug.h"
#include "game/GameAttributes.h"
#include "script/ActionList.h"
#include "script/Condition.h"
#include "script/ScriptManager.h"
#include "script/SequenceAction.h"

namespace Script {

CORVANE_IMPLEMENT_NAMED_CLASS(Script::Trigger, "Trigger", "WTGR", Core::RefCounted);

Trigger::Trigger() = default;

Trigger::~Trigger() = default;

namespace {
// Tasks share the other texts; only a trigger can be stopped.
const char* const kTriggerStoppedText = "stopped";
} // namespace

Trigger::State Trigger::StringToState(const Util::String& text) {
    if (text == kTriggerStoppedText) {
        return Stopped;
    }
    return static_cast<State>(ProgressStateFromText(text, "Script::Trigger"));
}

const char* Trigger::StateToString(int32_t state) {
    if (state == Stopped) {
        return kTriggerStoppedText;
    }
    return ProgressStateText(state, "Script::Trigger");
}

int32_t Trigger::ProgressStateFromText(const Util::String& text, const char* owner) {
    if (text == "notstarted") {
        return NotStarted;
    }
    if (text == "running") {
        return Running;
    }
    if (text == "completed") {
        return Completed;
    }
    Core::Error("%s::StringToState():\n\nNot supported state string: '%s'\n", owner, text.AsCharPtr());
    return None;
}

const char* Trigger::ProgressStateText(int32_t state, const char* owner) {
    switch (state) {
    case NotStarted:
        return "notstarted";
    case Running:
        return "running";
    case Completed:
        return "completed";
    default:
        Core::Error("%s::StateToString():\n\nNot supported state!", owner);
        return "";
    }
}

void Trigger::InitFromRow(const Ptr<Db::Reader>& reader) {
    _guid = reader->GetGuid(Attr::TaskGUID);
    _repeat = reader->GetBool(Attr::Repeat);
    _name = reader->GetString(Attr::Name);
    _category = reader->GetString(Attr::TriggerCategory);
    _statementBlock = reader->GetGuid(Attr::StatementBlock);
    _statementRef = reader->GetGuid(Attr::StatementRef);
    _conditionBlock = reader->GetGuid(Attr::ConditionBlock);
    _conditionRef = reader->GetGuid(Attr::ConditionRef);
    _level = reader->GetString(Attr::Level);
    _alwaysRunning = reader->GetBool(Attr::AlwaysRunning);

    _state = NotStarted;
    const Util::String& state = reader->GetString(Attr::State);
    if (!state.IsEmpty()) {
        _state = StringToState(state);
    }
    const Util::String& currentAction = reader->GetString(Attr::CurrentAction);
    if (!currentAction.IsEmpty()) {
        _currentAction = currentAction.AsInt();
    }
    if (_alwaysRunning && !IsFinished()) {
        _state = Forced;
    }
    _valid = true;
}

void Trigger::BuildCondition() {
    if (!_conditionBlock.IsValid() || !_conditionRef.IsValid()) {
        return;
    }
    _condition = ScriptManager::Instance()->BuildCondition(_conditionBlock, _conditionRef,
                                                           ScriptManager::kConditionsTable);
}

void Trigger::BuildActions() {
    _sequence = Actions::SequenceAction::Create();
    // Without statements the sequence stays empty and ends at its first step.
    if (_statementBlock.IsValid() && _statementRef.IsValid()) {
        const Ptr<Actions::Action> actions =
            ScriptManager::Instance()->BuildActions(_statementBlock, _statementRef, ScriptManager::kStatementsTable);
        // The statement's list gives the sequence its steps, one per action.
        if (actions.IsValid() && actions->IsInstanceOf(Actions::ActionList::RTTI)) {
            _sequence->AddActions(actions.Cast<Actions::ActionList>()->GetActions());
        } else if (actions.IsValid()) {
            _sequence->AddAction(actions);
        }
    }
    ApplyCurrentAction();
}

void Trigger::ApplyCurrentAction() {
    _sequence->SetCurrentIndex(_currentAction);
    if (_currentAction != -1) {
        _sequence->SetRunning(true);
    }
}

void Trigger::Build() {
    // A trigger that has not started begins at its first action; earlier
    // saves could keep the position its last run had ended from.
    if (_state == NotStarted) {
        _currentAction = -1;
    }
    BuildCondition();
    BuildActions();
    if (_condition.IsValid()) {
        _condition->Activate();
        _condition->SetTrigger(this);
        _condition->NotifyEntityLoad();
    }
    _sequence->Activate();
    ApplyCurrentAction();
    _built = true;
}

void Trigger::Unbuild() {
    if (_sequence.IsValid()) {
        _currentAction = _sequence->GetCurrentIndex();
    }
    if (_condition.IsValid()) {
        _condition->Deactivate();
    }
    if (_sequence.IsValid()) {
        _sequence->Deactivate();
    }
    _condition = nullptr;
    _sequence = nullptr;
    _built = false;
}

bool Trigger::CheckCondition() {
    if (_state != None && _condition.IsValid()) {
        _fired = _condition->Evaluate();
    }
    if (_state == Forced) {
        return true;
    }
    const bool fired = _fired;
    _fired = false;
    return fired;
}

bool Trigger::Run() {
    if (_state == None || !_sequence.IsValid()) {
        return false;
    }
    if (_state == Forced) {
        _sequence->Update();
        return true;
    }
    if (_sequence->Update()) {
        _state = Running;
        return true;
    }
    _state = _repeat ? NotStarted : Completed;
    _fired = false;
    // The ended sequence has no position left. Keeping the one it was resumed
    // at would be saved with it, and the next run would begin there.
    _currentAction = -1;
    return false;
}

void Trigger::Start() {
    _fired = true;
    _state = Running;
}

void Trigger::Stop() {
    // Not completed: a condition waiting for this trigger's end must not see
    // one, and a save keeps the difference.
    _state = _repeat ? NotStarted : Stopped;
    _fired = false;
    if (_sequence.IsValid()) {
        _sequence->Stop();
    }
    // A stopped sequence has no position: a later start begins at the first action.
    _currentAction = -1;
}

void Trigger::Finish() {
    _fired = false;
    _state = Completed;
    if (_sequence.IsValid()) {
        _sequence->Finish();
    }
    _currentAction = -1;
}

void Trigger::Force() {
    _state = Forced;
}

void Trigger::StoreProgress() {
    if (!_sequence.IsValid()) {
        return;
    }
    // Started but held before its first step (a load screen was up): nothing
    // has run, so it stays running and begins at its first action after the load.
    if (!_sequence->IsRunning() && _sequence->GetCurrentIndex() == -1) {
        _currentAction = -1;
        return;
    }
    _sequence->FinishCurrent();
    if (_sequence->GetCurrentIndex() == -1) {
        _state = Completed;
    }
    _currentAction = _sequence->GetCurrentIndex();
}

void Trigger::SaveToRow(const Ptr<Db::Writer>& writer) {
    if (_state == Forced) {
        return;
    }
    writer->BeginRow();
    writer->SetGuid(Attr::TaskGUID, _guid);
    if (_repeat && _currentAction == -1) {
        _state = NotStarted;
    }
    writer->SetString(Attr::State, StateToString(_state));
    writer->SetString(Attr::CurrentAction, Util::String::FromInt(_currentAction));
    writer->EndRow();
}

} // namespace Script
