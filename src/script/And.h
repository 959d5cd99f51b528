#pragma once

#include "script/Condition.h"

namespace Conditions {

// True when every operand is, asked in order; the first false answer ends the
// check, so later operands keep their recorded events for the next one. An
// empty And is true. The entity, the trigger and the lifecycle calls pass on
// to every operand.
class And : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::And);
    CORVANE_DECLARE_MSGID;

public:
    And();

    void AddCondition(const Ptr<Condition>& condition) { _conditions.Append(condition); }
    const Util::Array<Ptr<Condition>>& GetConditions() const { return _conditions; }

    bool Prepare(const Ptr<Core::RefCounted>& argument) override;
    void Reset() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void Activate() override;
    void Deactivate() override;
    bool Evaluate() override;
    // A null entity stays with this node: the operands keep theirs.
    void SetEntity(const Ptr<Game::Entity>& entity) override;
    void NotifyEntityLoad() override;
    // The base's items, the number of operands, then each operand's form.
    void Write(const Ptr<ActionReader>& reader) override;
    void Read(const Ptr<ActionReader>& reader) override;
    void SetTrigger(const Ptr<Core::RefCounted>& trigger) override;

protected:
    ~And() override;

    // True when the evaluation stops at an operand that answered this.
    bool EvaluateUntil(bool decidingAnswer);

    Util::Array<Ptr<Condition>> _conditions;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::And);
