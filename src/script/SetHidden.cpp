/*
 * Asks for its entity to be made invisible through the inherited SendVisibility, with the parsed
 * fade flag. Update does so only for an active entity, Finish without that test.
 */
#include "script/SetHidden.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetHidden, "ASHN", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::SetHidden);
[[maybe_unused]] static const bool setHiddenKeyIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetHidden", "faded");

SetHidden::SetHidden() = default;

SetHidden::~SetHidden() = default;

void SetHidden::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("faded")) {
        _faded = args.GetBool("faded", false);
    }
}

bool SetHidden::Update() {
    if (_entity.IsValid() && _entity->IsActive()) {
        Send();
    }
    // False whether or not anything was sent: an inactive target is passed over, not waited for.
    return false;
}

void SetHidden::Finish() {
    // Without a target there is nobody to tell.
    Send();
}

void SetHidden::Send() {
    SendVisibility(false, _faded);
}

} // namespace Actions
