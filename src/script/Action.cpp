/*
 * Gives script actions their default behaviour and turns statement text into action objects. By
 * default Update runs Execute once and reports completion, so an action that spans several frames
 * has to override Update. CreateActionList hands each statement to CreateAction, which builds the
 * object and then lets it parse its arguments.
 */
#include "script/Action.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ActionReader.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::Action, "ACTI", Messaging::Message);
CORVANE_IMPLEMENT_MSGID(Actions::Action);

Action::Action() = default;

Action::~Action() = default;

void Action::Execute() {
    if (!_entity.IsValid()) {
        return;
    }
    _entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(this));
}

bool Action::Update() {
    Execute();
    return false;
}

bool Action::Prepare(const Ptr<Core::RefCounted>&) {
    Reset();
    return true;
}

Util::String Action::GetClassName() const {
    return GetRtti()->GetName();
}

void Action::SetEntity(const Ptr<Game::Entity>& entity) {
    _entity = entity;
}

void Action::Write(const Ptr<ActionReader>& reader) {
    reader->WriteClassName(Ptr<Action>(this));
    reader->WriteEntity(_entity);
    // The duration is narrowed to float and written with six decimals, so 0.0000001 comes back as
    // 0.
    reader->WriteFloat(static_cast<float>(_duration));
}

void Action::Read(const Ptr<ActionReader>& reader) {
    // ReadAction only peeked at the class name to create this object; taking it here moves the
    // position on to the entity.
    reader->ReadToken();
    _entity = reader->ReadEntity();
    _duration = reader->ReadFloat();
}

Ptr<Action> CreateAction(const Util::String& statement) {
    const Util::CommandLineArgs args(statement);
    if (args.GetNumArgs() == 0) {
        // Only line feeds and separators: no class name to create.
        return nullptr;
    }
    // The cast is sound because CreateOfKind gets Action::RTTI as the required kind and ends
    // fatally on any other class.
    Ptr<Action> action = static_cast<Action*>(Script::ScriptStatement::CreateOfKind(
        Util::String("Actions::") + args.GetArg(0), Action::RTTI, "Actions::CreateAction", "an action"));
    action->ParseArgs(args);
    return action;
}

Util::Array<Ptr<Action>> CreateActionList(const Util::String& statements) {
    return Script::ScriptStatement::CreateList<Action>(statements, &CreateAction);
}

} // namespace Actions
