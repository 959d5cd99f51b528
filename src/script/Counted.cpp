/*
 * Turns a counter's completion messages into an answer for evaluation. ParseArgs starts the
 * listening, HandleMessage sets the latch, Evaluate reads and clears it, and Deactivate ends the
 * listening.
 */
#include "script/Counted.h"

#include "foundation/core/RttiMacros.h"
#include "managers/CounterManager.h"
#include "managers/GameMessages.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::Counted, "COCO", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::Counted);

Counted::Counted() = default;

Counted::~Counted() = default;

void Counted::ParseArgs(const Util::CommandLineArgs& args) {
    _counter = CounterManager::ListenFromArgs(args, Ptr<Condition>(this), _counterGuid);
}

void Counted::Deactivate() {
    Condition::Deactivate();
    // Without this every build of the trigger would leave a listener behind.
    Counter::StopListening(_counter, Ptr<Condition>(this));
}

void Counted::HandleMessage(const Ptr<Messaging::Message>& message) {
    // The counter sends its Equal messages to the same listeners; they are passed over here.
    if (message->CheckId(W2DGameFeature::Counted::MessageId)) {
        _latch = true;
    }
}

bool Counted::Evaluate() {
    // Several messages between two evaluations count as one true answer.
    const bool latched = _latch;
    _latch = false;
    return latched;
}

} // namespace Conditions
