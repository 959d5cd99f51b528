/*
 * Chooses between two action sequences by asking a condition, in one go through Execute or step by
 * step through Update. The entity is handed down to the condition and both branches. Write and
 * Read carry the whole action through an ActionReader and must keep the same field order.
 */
#include "script/IfThenElseAction.h"

#include "foundation/core/RttiMacros.h"
#include "script/ActionReader.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::IfThenElseAction, "ITEA", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::IfThenElseAction);

IfThenElseAction::IfThenElseAction() = default;

IfThenElseAction::~IfThenElseAction() = default;

Ptr<SequenceAction> IfThenElseAction::MakeBranch(const Ptr<Action>& action) {
    Ptr<SequenceAction> branch = SequenceAction::Create();
    branch->AddAction(action);
    return branch;
}

void IfThenElseAction::SetThen(const Ptr<Action>& action) {
    _then = MakeBranch(action);
}

void IfThenElseAction::SetElse(const Ptr<Action>& action) {
    _else = MakeBranch(action);
}

void IfThenElseAction::Execute() {
    if (!_condition.IsValid() || !_then.IsValid()) {
        return;
    }
    // Both choices are members, so the reference binds to the chosen one without copying the
    // pointer. Unlike Update, Execute leaves _branch alone.
    const Ptr<SequenceAction>& branch = _condition->Evaluate() ? _then : _else;
    if (!branch.IsValid()) {
        return;
    }
    if (branch->HasEntity()) {
        branch->SetEntity(_entity);
    }
    branch->Execute();
}

bool IfThenElseAction::Update() {
    if (!_condition.IsValid() || !_then.IsValid()) {
        return false;
    }
    // The choice is recorded before the branch is checked: a false answer without an else branch
    // stores 2 and then returns false.
    _branch = _condition->Evaluate() ? ThenBranch : ElseBranch;
    const Ptr<SequenceAction>& branch = _branch == ThenBranch ? _then : _else;
    if (!branch.IsValid()) {
        return false;
    }
    branch->SetEntity(_entity);
    // The branch's own answer is passed up, so the action lasts as long as the chosen sequence
    // does.
    return branch->Update();
}

void IfThenElseAction::Reset() {
    if (_condition.IsValid()) {
        _condition->Reset();
    }
}

void IfThenElseAction::SetEntity(const Ptr<Game::Entity>& entity) {
    Action::SetEntity(entity);
    if (_then.IsValid()) {
        _then->SetEntity(entity);
    }
    if (_else.IsValid()) {
        _else->SetEntity(entity);
    }
    if (_condition.IsValid()) {
        _condition->SetEntity(entity);
    }
}

void IfThenElseAction::Write(const Ptr<ActionReader>& reader) {
    Action::Write(reader);
    // The order is base data, branch number, condition, then branch, else flag, else branch.
    reader->WriteInt(_branch);
    // Stand-ins keep the text readable for an action built without its parts:
    // a bare condition answers false, an empty sequence does nothing.
    const Ptr<Conditions::Condition> condition =
        _condition.IsValid() ? _condition : Ptr<Conditions::Condition>(Conditions::Condition::Create());
    condition->Write(reader);
    const Ptr<SequenceAction> then = _then.IsValid() ? _then : SequenceAction::Create();
    then->Write(reader);
    reader->WriteBool(HasElse());
    if (HasElse()) {
        _else->Write(reader);
    }
}

void IfThenElseAction::Read(const Ptr<ActionReader>& reader) {
    Action::Read(reader);
    _branch = reader->ReadInt();
    _condition = reader->ReadCondition();
    SetThen(reader->ReadAction());
    // The flag tells whether an else branch follows. It has to be read even when false, or later
    // reads would start at the wrong place.
    if (reader->ReadBool()) {
        SetElse(reader->ReadAction());
    }
}

} // namespace Actions
