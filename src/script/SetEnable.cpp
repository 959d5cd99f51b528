/*
 * Sends the action object itself to its entity's dispatcher, so handlers read the state from it.
 * Update sends only while the entity is active, Finish even when it is not.
 */
#include "script/SetEnable.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetEnable, "ASEE", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::SetEnable);
// The constant exists only so that its initialiser makes the declaration during static
// initialisation; nothing here reads it.
[[maybe_unused]] static const bool setEnableKeyIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetEnable", "state");

SetEnable::SetEnable() = default;

SetEnable::~SetEnable() = default;

void SetEnable::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("state")) {
        _state = args.GetBool("state", false);
    }
}

bool SetEnable::Update() {
    if (_entity.IsValid() && _entity->IsActive()) {
        Send();
    }
    return false;
}

void SetEnable::Finish() {
    // Without a target there is nobody to tell.
    Send();
}

void SetEnable::Send() {
    if (_entity.IsValid()) {
        _entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(this));
    }
}

} // namespace Actions
