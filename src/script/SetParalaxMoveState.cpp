/*
 * Writes the parsed flag to the peeping manager's scroll lock and returns false at once. The
 * action does not restore the earlier value, so a script that locks scrolling needs a second
 * action to unlock it.
 */
#include "script/SetParalaxMoveState.h"

#include "foundation/core/RttiMacros.h"
#include "script/ScriptStatement.h"
#include "w2d/PeepingManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetParalaxMoveState, "SPMS", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetParalaxMoveState);
[[maybe_unused]] static const bool setParalaxMoveStateStateIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetParalaxMoveState", "state");

SetParalaxMoveState::SetParalaxMoveState() = default;

SetParalaxMoveState::~SetParalaxMoveState() = default;

void SetParalaxMoveState::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("state")) {
        _locked = args.GetBool("state", false);
    }
}

bool SetParalaxMoveState::Update() {
    // Without the manager the action does nothing and still ends.
    if (PeepingManagerBase::HasInstance()) {
        PeepingManagerBase::Instance()->SetScrollLocked(_locked);
    }
    return false;
}

} // namespace Actions
