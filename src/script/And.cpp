/*
 * Combines several conditions into one that holds when all of them do. EvaluateUntil does the
 * asking and stops at the first operand with the deciding answer; Evaluate inverts its result.
 * Messages and lifecycle calls go to every operand, including those a short-circuited evaluation
 * never asks. The operands are written behind a count, which Read uses to rebuild them in the same
 * order.
 */
#include "script/And.h"

#include "foundation/core/RttiMacros.h"
#include "script/ActionReader.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::And, "COAN", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::And);

And::And() = default;

And::~And() = default;

bool And::EvaluateUntil(bool decidingAnswer) {
    for (const Ptr<Condition>& condition : _conditions) {
        if (_entity.IsValid()) {
            // The node's entity is handed down again before each question, which also covers
            // operands added after SetEntity was called.
            condition->SetEntity(_entity);
        }
        if (condition->Evaluate() == decidingAnswer) {
            return true;
        }
    }
    return false;
}

bool And::Evaluate() {
    // With operands answering true, false, true, the loop stops at the second and returns true, so
    // the result is false and the third is not asked. With no operands the loop returns false and
    // the result is true.
    return !EvaluateUntil(false);
}

bool And::Prepare(const Ptr<Core::RefCounted>& argument) {
    bool all = true;
    for (const Ptr<Condition>& condition : _conditions) {
        // Prepare is called before the && so that one false answer does not keep later operands
        // from being prepared.
        all = condition->Prepare(argument) && all;
    }
    return all;
}

void And::Reset() {
    for (const Ptr<Condition>& condition : _conditions) {
        condition->Reset();
    }
}

void And::HandleMessage(const Ptr<Messaging::Message>& message) {
    Condition::HandleMessage(message);
    for (const Ptr<Condition>& condition : _conditions) {
        condition->HandleMessage(message);
    }
}

void And::Activate() {
    Condition::Activate();
    for (const Ptr<Condition>& condition : _conditions) {
        condition->Activate();
    }
}

void And::Deactivate() {
    Condition::Deactivate();
    for (const Ptr<Condition>& condition : _conditions) {
        condition->Deactivate();
    }
}

void And::SetEntity(const Ptr<Game::Entity>& entity) {
    Condition::SetEntity(entity);
    if (!entity.IsValid()) {
        return;
    }
    for (const Ptr<Condition>& condition : _conditions) {
        condition->SetEntity(entity);
    }
}

void And::NotifyEntityLoad() {
    for (const Ptr<Condition>& condition : _conditions) {
        condition->NotifyEntityLoad();
    }
}

void And::Write(const Ptr<ActionReader>& reader) {
    Condition::Write(reader);
    reader->WriteInt(_conditions.Size());
    for (const Ptr<Condition>& condition : _conditions) {
        condition->Write(reader);
    }
}

void And::Read(const Ptr<ActionReader>& reader) {
    Condition::Read(reader);
    const int count = reader->ReadInt();
    for (int i = 0; i < count; i++) {
        // Operands are appended, so reading into a node that already has some adds to them.
        AddCondition(reader->ReadCondition());
    }
}

void And::SetTrigger(const Ptr<Core::RefCounted>& trigger) {
    Condition::SetTrigger(trigger);
    for (const Ptr<Condition>& condition : _conditions) {
        condition->SetTrigger(trigger);
    }
}

} // namespace Conditions
