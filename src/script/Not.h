#pragma once

#include "script/Condition.h"

namespace Conditions {

// The negation of its one operand. The entity is not passed on when it is
// asked, nor the trigger. Without an operand it answers false.
class Not : public Condition {
    CORVANE_DECLARE_CLASS(Conditions::Not);
    CORVANE_DECLARE_MSGID;

public:
    Not();

    void SetCondition(const Ptr<Condition>& condition) { _condition = condition; }
    const Ptr<Condition>& GetCondition() const { return _condition; }

    bool Prepare(const Ptr<Core::RefCounted>& argument) override;
    void Reset() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void Activate() override;
    void Deactivate() override;
    bool Evaluate() override;
    void SetEntity(const Ptr<Game::Entity>& entity) override;
    void NotifyEntityLoad() override;
    // The base's items, then the operand's form.
    void Write(const Ptr<ActionReader>& reader) override;
    void Read(const Ptr<ActionReader>& reader) override;

protected:
    ~Not() override;

private:
    Ptr<Condition> _condition;
};

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::Not);
