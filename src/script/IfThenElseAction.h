#pragma once

#include "script/Action.h"
#include "script/Condition.h"
#include "script/SequenceAction.h"

#include <cstdint>

namespace Actions {

// Runs the then branch while its condition holds and the else branch (when
// there is one) while it does not: the condition is asked at every step, so
// a branch that needs several frames continues only while the answer stays.
// The action's own entity, usually none, goes to the chosen branch at every
// step. The condition is neither activated nor sent messages, so it must
// compute its answer when asked. Without a condition or a then branch the
// action does nothing.
class IfThenElseAction : public Action {
    CORVANE_DECLARE_CLASS(Actions::IfThenElseAction);
    CORVANE_DECLARE_MSGID;

public:
    enum Branch { NoBranch = 0, ThenBranch = 1, ElseBranch = 2 };

    IfThenElseAction();

    void SetCondition(const Ptr<Conditions::Condition>& condition) { _condition = condition; }
    const Ptr<Conditions::Condition>& GetCondition() const { return _condition; }
    // Each branch is a new sequence holding the action.
    void SetThen(const Ptr<Action>& action);
    void SetElse(const Ptr<Action>& action);
    bool HasElse() const { return _else.IsValid(); }
    const Ptr<SequenceAction>& GetThen() const { return _then; }
    const Ptr<SequenceAction>& GetElse() const { return _else; }
    int32_t GetBranch() const { return _branch; }

    void Execute() override;
    bool Update() override;
    void Reset() override;
    void SetEntity(const Ptr<Game::Entity>& entity) override;
    void Write(const Ptr<ActionReader>& reader) override;
    void Read(const Ptr<ActionReader>& reader) override;

protected:
    ~IfThenElseAction() override;

private:
    static Ptr<SequenceAction> MakeBranch(const Ptr<Action>& action);

    Ptr<Conditions::Condition> _condition;
    Ptr<SequenceAction> _then;
    Ptr<SequenceAction> _else;
    int32_t _branch = NoBranch;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::IfThenElseAction);
