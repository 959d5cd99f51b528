/*
 * Latches the mouse leaving an entity and reports it through TakeLatch. Argument parsing and
 * attachment are left to the base class, and unlike MouseIn no enabled state is checked.
 */
#include "script/MouseOut.h"

#include "foundation/core/RttiMacros.h"
#include "gameplay/W2DInputMessages.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::MouseOut, "MOOT", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::MouseOut);

MouseOut::MouseOut() = default;

MouseOut::~MouseOut() = default;

void MouseOut::SetupForwarder() {
    _forwarder->AcceptMessage(W2DInputFeature::MouseOut::MessageId);
}

void MouseOut::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::MouseOut::MessageId)) {
        _latch = true;
    }
}

bool MouseOut::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
