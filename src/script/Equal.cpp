/*
 * Latches when its counter reports the wanted number and gives the latch up at the next
 * evaluation. Listening starts in ParseArgs, not in an activation step, and ends in Deactivate.
 */
#include "script/Equal.h"

#include "foundation/core/RttiMacros.h"
#include "managers/CounterManager.h"
#include "managers/GameMessages.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::Equal, "EQUA", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::Equal);

Equal::Equal() = default;

Equal::~Equal() = default;

void Equal::ParseArgs(const Util::CommandLineArgs& args) {
    _value = args.GetInt("value", 0);
    _counter = CounterManager::ListenFromArgs(args, Ptr<Condition>(this), _counterGuid);
}

void Equal::Deactivate() {
    Condition::Deactivate();
    // Without this every build of the trigger would leave a listener behind.
    Counter::StopListening(_counter, Ptr<Condition>(this));
}

void Equal::HandleMessage(const Ptr<Messaging::Message>& message) {
    // With "value" 3 a report of 2 changes nothing: it does not clear a match that is still
    // waiting to be evaluated.
    if (message->CheckId(W2DGameFeature::Equal::MessageId) &&
        message.Cast<W2DGameFeature::Equal>()->value == _value) {
        _latch = true;
    }
}

bool Equal::Evaluate() {
    const bool latched = _latch;
    _latch = false;
    return latched;
}

} // namespace Conditions
