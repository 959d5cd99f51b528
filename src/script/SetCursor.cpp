/*
 * Turns script arguments into a cursor message and an input switch. ParseArgs overwrites just the
 * members whose keys are present, and Update then sends the lot. Its false answer lets a sequence
 * go on within the same step.
 */
#include "script/SetCursor.h"

#include "foundation/core/RttiMacros.h"
#include "gameplay/W2DInputManager.h"
#include "managers/CursorManager.h"
#include "managers/GameMessages.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetCursor, "SCUR", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetCursor);
// Initialising the constant is what makes the declaration. IsBoolArg compares exactly, so the
// class name and key must keep the spelling used for lookup and in ParseArgs.
[[maybe_unused]] static const bool setCursorVisibleIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetCursor", "visible");
[[maybe_unused]] static const bool setCursorEnabledIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetCursor", "enabled");

SetCursor::SetCursor() = default;

SetCursor::~SetCursor() = default;

void SetCursor::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("visible")) {
        _visible = args.GetBool("visible", true);
    }
    if (args.HasArg("enabled")) {
        _enabled = args.GetBool("enabled", true);
    }
    if (args.HasArg("type")) {
        _type = args.GetString("type");
    }
    if (args.HasArg("offsetx")) {
        _offsetX = args.GetInt("offsetx", 0);
    }
    if (args.HasArg("offsety")) {
        _offsetY = args.GetInt("offsety", 0);
    }
}

bool SetCursor::Update() {
    Ptr<W2DGameFeature::SetCursor> message = W2DGameFeature::SetCursor::Create();
    // An argument left out still sends the member's current value.
    message->visible = _visible;
    message->type = _type;
    message->offsetX = _offsetX;
    message->offsetY = _offsetY;
    SendToSingleton<CursorManager>(message.Cast<Messaging::Message>());
    // The enabled flag is not part of the message: it goes straight to the input manager, if there
    // is one.
    if (W2DInputManager::HasInstance()) {
        W2DInputManager::Instance()->SetInputEnabled(_enabled);
    }
    return false;
}

} // namespace Actions
