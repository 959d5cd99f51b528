/*
 * Relays messages from a dispatcher to script objects that are not ports themselves. The owner
 * sets the targets and accepted ids; HandleMessage then calls whichever targets are set.
 */
#include "script/MessageForwarder.h"

#include "game/Property.h"
#include "script/Action.h"
#include "script/Condition.h"

CORVANE_IMPLEMENT_CLASS(W2DGame::MessageForwarder, "MFRR", Messaging::Port);

namespace W2DGame {

MessageForwarder::MessageForwarder() = default;

MessageForwarder::~MessageForwarder() = default;

void MessageForwarder::SetCondition(const Ptr<Conditions::Condition>& condition) {
    _condition = condition;
}

void MessageForwarder::SetAction(const Ptr<Actions::Action>& action) {
    _action = action;
}

void MessageForwarder::SetProperty(const Ptr<Game::Property>& property) {
    _property = property;
}

void MessageForwarder::AcceptMessage(const Messaging::Id& id) {
    // Several owners' setup steps may name the same id without registering it twice.
    if (!AcceptsMessage(id)) {
        RegisterMessage(id);
    }
}

void MessageForwarder::HandleMessage(const Ptr<Messaging::Message>& message) {
    // Handled() is not checked between targets, so a target that marks the message does not keep
    // it from the next.
    if (_condition.IsValid()) {
        _condition->HandleMessage(message);
    }
    if (_action.IsValid()) {
        _action->HandleMessage(message);
    }
    if (_property.IsValid()) {
        _property->HandleMessage(message);
    }
}

} // namespace W2DGame
