/*
 * Wraps one condition and turns its answer round, while the other calls are handed on so that the
 * operand goes through the same events as the negation. Where both the base class and the operand
 * are called, the base comes first, and each hand-over is skipped when there is no operand.
 */
#include "script/Not.h"

#include "foundation/core/RttiMacros.h"
#include "script/ActionReader.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::Not, "CNOT", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::Not);

Not::Not() = default;

Not::~Not() = default;

bool Not::Evaluate() {
    // A missing operand must not make the negation true.
    return _condition.IsValid() && !_condition->Evaluate();
}

bool Not::Prepare(const Ptr<Core::RefCounted>& argument) {
    // The operand's answer is returned as it is, not negated; the base is asked only when there is
    // no operand.
    return _condition.IsValid() ? _condition->Prepare(argument) : Condition::Prepare(argument);
}

void Not::Reset() {
    if (_condition.IsValid()) {
        _condition->Reset();
    }
}

void Not::HandleMessage(const Ptr<Messaging::Message>& message) {
    Condition::HandleMessage(message);
    if (_condition.IsValid()) {
        _condition->HandleMessage(message);
    }
}

void Not::Activate() {
    Condition::Activate();
    if (_condition.IsValid()) {
        _condition->Activate();
    }
}

void Not::Deactivate() {
    Condition::Deactivate();
    if (_condition.IsValid()) {
        _condition->Deactivate();
    }
}

void Not::SetEntity(const Ptr<Game::Entity>& entity) {
    Condition::SetEntity(entity);
    // A null entity reaches the base but not the operand.
    if (entity.IsValid() && _condition.IsValid()) {
        _condition->SetEntity(entity);
    }
}

void Not::NotifyEntityLoad() {
    if (_condition.IsValid()) {
        _condition->NotifyEntityLoad();
    }
}

void Not::Write(const Ptr<ActionReader>& reader) {
    Condition::Write(reader);
    if (_condition.IsValid()) {
        _condition->Write(reader);
    }
}

void Not::Read(const Ptr<ActionReader>& reader) {
    Condition::Read(reader);
    // Keeps the order of Write, base items first; the condition read here replaces the one held
    // before.
    _condition = reader->ReadCondition();
}

} // namespace Conditions
