/*
 * Gives script conditions their default behaviour and turns statement text into condition objects.
 * CreateConditionList hands CreateCondition to the shared list builder; CreateCondition makes the
 * object first and then lets it parse the same arguments.
 */
#include "script/Condition.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ActionReader.h"
#include "script/ScriptStatement.h"

namespace Conditions {

// Registered under Core::RefCounted although built on Messaging::Message.
CORVANE_IMPLEMENT_CLASS(Conditions::Condition, "COND", Core::RefCounted);
CORVANE_IMPLEMENT_MSGID(Conditions::Condition);

Condition::Condition() = default;

Condition::~Condition() = default;

bool Condition::Prepare(const Ptr<Core::RefCounted>&) {
    Reset();
    return true;
}

void Condition::Deactivate() {
    // The trigger owns the tree and this pointer counts a reference back to it, so dropping it
    // here breaks a cycle that would keep both alive.
    _trigger = nullptr;
}

bool Condition::Evaluate() {
    if (!_entity.IsValid()) {
        return false;
    }
    _entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(this));
    // The field is not cleared before the send: when no receiver sets it, the value from before
    // stands.
    return _result;
}

void Condition::SetEntity(const Ptr<Game::Entity>& entity) {
    _entity = entity;
}

void Condition::NotifyEntityLoad() {
    if (_entity.IsValid()) {
        _entity->OnLoad();
    }
}

void Condition::Write(const Ptr<ActionReader>& reader) {
    reader->WriteClassName(Ptr<Condition>(this));
    reader->WriteEntity(_entity);
    reader->WriteBool(_result);
}

void Condition::Read(const Ptr<ActionReader>& reader) {
    // Skips the class name that Write puts first; the reads below must keep Write's order.
    reader->ReadToken();
    _entity = reader->ReadEntity();
    _result = reader->ReadBool();
}

void Condition::SetTrigger(const Ptr<Core::RefCounted>& trigger) {
    _trigger = trigger;
}

Ptr<Condition> CreateCondition(const Util::String& statement) {
    const Util::CommandLineArgs args(statement);
    if (args.GetNumArgs() == 0) {
        return nullptr;
    }
    // The token "Counted" asks for the class "Conditions::Counted". The cast relies on
    // CreateOfKind refusing a class that is not a Condition.
    Ptr<Condition> condition = static_cast<Condition*>(Script::ScriptStatement::CreateOfKind(
        Util::String("Conditions::") + args.GetArg(0), Condition::RTTI, "Conditions::CreateCondition",
        "a condition"));
    condition->ParseArgs(args);
    return condition;
}

Util::Array<Ptr<Condition>> CreateConditionList(const Util::String& statements) {
    return Script::ScriptStatement::CreateList<Condition>(statements, &CreateCondition);
}

} // namespace Conditions
