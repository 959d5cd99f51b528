#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/messaging/Message.h"
#include "foundation/util/Array.h"
#include "foundation/util/CommandLineArgs.h"
#include "foundation/util/String.h"

namespace Game {
class Entity;
}

class ActionReader;

namespace Conditions {

// The base of every script condition: the test that fires a trigger or picks
// an if-then-else branch. Built on a message (its default Evaluate sends
// itself to its entity, whose receivers may set the result), but registered
// under Core::RefCounted, so the registry does not count it as a message.
// Main thread only.
class Condition : public Messaging::Message {
    CORVANE_DECLARE_CLASS(Conditions::Condition);
    CORVANE_DECLARE_MSGID;

public:
    Condition();

    virtual bool Prepare(const Ptr<Core::RefCounted>& argument);
    virtual void Reset() {}
    // Called once right after creation from a statement. A class that reads
    // a bool declares the key (Script::ScriptStatement::DeclareBoolArg).
    virtual void ParseArgs(const Util::CommandLineArgs& args) {}
    virtual void HandleMessage(const Ptr<Messaging::Message>& message) {}
    virtual void Activate() {}
    // Overrides call the base: it lets go of the trigger.
    virtual void Deactivate();
    // With an entity: sends itself to the entity's dispatcher and answers the
    // result field; without one, false.
    virtual bool Evaluate();
    virtual void SetEntity(const Ptr<Game::Entity>& entity);
    virtual void NotifyEntityLoad();
    // The text form: class name, entity, result.
    virtual void Write(const Ptr<ActionReader>& reader);
    virtual void Read(const Ptr<ActionReader>& reader);
    // The trigger that owns the tree (a Script::Trigger, held as its base so
    // that this layer needs nothing of the trigger).
    virtual void SetTrigger(const Ptr<Core::RefCounted>& trigger);

    const Ptr<Game::Entity>& GetEntity() const { return _entity; }
    bool HasEntity() const { return _entity.IsValid(); }
    const Ptr<Core::RefCounted>& GetTrigger() const { return _trigger; }
    void SetResult(bool result) { _result = result; }
    bool GetResult() const { return _result; }

protected:
    ~Condition() override;

    Ptr<Game::Entity> _entity;
    Ptr<Core::RefCounted> _trigger;
    bool _result = false;
};

// The condition a statement names ("Conditions::" + its first token), given
// the statement's arguments. An unknown class, or one that is no condition,
// is fatal. A statement without any token gives null.
Ptr<Condition> CreateCondition(const Util::String& statement);
// One condition per non-blank statement between ";", in text order.
Util::Array<Ptr<Condition>> CreateConditionList(const Util::String& statements);

} // namespace Conditions

CORVANE_REGISTER_CLASS(Conditions::Condition);
