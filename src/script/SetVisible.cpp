/*
 * Chooses by entity category how to announce that an entity should show. Update does so only for
 * an active entity, Finish without that test, and both go through Send.
 */
#include "script/SetVisible.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetVisible, "ASVL", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::SetVisible);
[[maybe_unused]] static const bool setVisibleKeyIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetVisible", "faded");

SetVisible::SetVisible() = default;

SetVisible::~SetVisible() = default;

void SetVisible::ParseArgs(const Util::CommandLineArgs& args) {
    ActionEntFromArg::ParseArgs(args);
    if (args.HasArg("faded")) {
        _faded = args.GetBool("faded", false);
    }
}

bool SetVisible::Update() {
    if (_entity.IsValid() && _entity->IsActive()) {
        Send();
    }
    return false;
}

void SetVisible::Finish() {
    // Without a target there is nobody to tell.
    Send();
}

void SetVisible::Send() {
    // Validity is tested first, so GetCategory is not called through an empty pointer. The return
    // below keeps a hot spot from getting the visibility message as well.
    if (_entity.IsValid() && _entity->GetCategory() == "HotSpot") {
        _entity->GetDispatcher()->HandleMessage(Ptr<Messaging::Message>(this));
        return;
    }
    SendVisibility(true, _faded);
}

} // namespace Actions
