#pragma once

#include "script/Action.h"

namespace Actions {

// The actions of one script statement, or the statements of a block. Execute
// runs them all at once; Update runs only a list of exactly one action (a
// trigger copies a list's actions into its own sequence). It answers the
// base action's message id.
class ActionList : public Action {
    CORVANE_DECLARE_CLASS(Actions::ActionList);

public:
    ActionList();

    // Replaces the children with a copy of the array.
    void SetActions(const Util::Array<Ptr<Action>>& actions) { _children = actions; }
    const Util::Array<Ptr<Action>>& GetActions() const { return _children; }
    // Every child's Prepare; true when all answered true.
    virtual bool PrepareAll(const Ptr<Core::RefCounted>& argument);

    void Activate() override;
    void Deactivate() override;
    void Finish() override;
    void Execute() override;
    bool Update() override;
    void Reset() override;
    void SetEntity(const Ptr<Game::Entity>& entity) override;
    void NotifyEntityLoad() override;
    void Write(const Ptr<ActionReader>& reader) override;
    void Read(const Ptr<ActionReader>& reader) override;

protected:
    ~ActionList() override;

private:
    template <void (Action::*OPERATION)()>
    void ForEachChild() {
        for (const Ptr<Action>& child : _children) {
            (child.Get()->*OPERATION)();
        }
    }

    Util::Array<Ptr<Action>> _children;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::ActionList);
