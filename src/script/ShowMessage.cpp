/*
 * Shows a text through the message manager and waits for it across Update calls. _state 0 means
 * nothing has been shown in this run, 1 that the message numbered _messageNumber is awaited; going
 * back to 0 lets the action run again.
 */
#include "script/ShowMessage.h"

#include "foundation/core/RttiMacros.h"
#include "views/MessageManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::ShowMessage, "ASMG", Actions::ActionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Actions::ShowMessage);

ShowMessage::ShowMessage() = default;

ShowMessage::~ShowMessage() = default;

void ShowMessage::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("id")) {
        _textId = Util::Guid::FromStringStatic(args.GetString("id"));
    }
    if (args.HasArg("x") && args.HasArg("y")) {
        _x = args.GetFloat("x", 0.0f);
        _y = args.GetFloat("y", 0.0f);
    }
    if (args.HasArg("tail")) {
        _tail = args.GetString("tail");
    }
    // Unlike the other arguments, this is rebuilt on each parse: without the key it becomes
    // "category=default".
    _category = Util::String("category=") + (args.HasArg("category") ? args.GetString("category") : "default");
}

bool ShowMessage::Update() {
    // Without a message manager nothing is shown and nothing could end the wait.
    if (!MessageManagerBase::HasInstance()) {
        _state = 0;
        return false;
    }
    MessageManagerBase* manager = MessageManagerBase::Instance();
    if (_state == 0) {
        _messageNumber = manager->ShowMessage(_textId, _x, _y, _tail, _category);
        _state = 1;
        return true;
    }
    // True ends the wait. The showing call itself returns true, so a shown message takes at least
    // two Update calls.
    if (manager->CanShowMessage(_messageNumber)) {
        _state = 0;
        return false;
    }
    return true;
}

} // namespace Actions
