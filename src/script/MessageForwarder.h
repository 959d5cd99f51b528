#pragma once

#include "foundation/messaging/Port.h"

namespace Actions {
class Action;
}
namespace Conditions {
class Condition;
}
namespace Game {
class Property;
}

namespace W2DGame {

// The port that stands in for a script condition or action (which are not
// ports) on a dispatcher: it hands every message it accepts to its targets,
// the condition first. Its ids are declared from outside with AcceptMessage
// before it is attached. Main thread only.
class MessageForwarder : public Messaging::Port {
    CORVANE_DECLARE_CLASS(W2DGame::MessageForwarder);

public:
    MessageForwarder();

    void SetCondition(const Ptr<Conditions::Condition>& condition);
    void SetAction(const Ptr<Actions::Action>& action);
    void SetProperty(const Ptr<Game::Property>& property);
    // Adds the id unless the forwarder accepts it already.
    void AcceptMessage(const Messaging::Id& id);

    void HandleMessage(const Ptr<Messaging::Message>& message) override;

protected:
    ~MessageForwarder() override;

private:
    Ptr<Conditions::Condition> _condition;
    Ptr<Actions::Action> _action;
    Ptr<Game::Property> _property;
};

} // namespace W2DGame

CORVANE_REGISTER_CLASS(W2DGame::MessageForwarder);
