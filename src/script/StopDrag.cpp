/*
 * Latches the end of a drag on one entity. SetupForwarder lets the StopDrag message through,
 * HandleMessage compares its guid with the parsed one, and Evaluate takes the latch.
 */
#include "script/StopDrag.h"

#include "foundation/core/RttiMacros.h"
#include "gameplay/W2DInputMessages.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::StopDrag, "STDR", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::StopDrag);

StopDrag::StopDrag() = default;

StopDrag::~StopDrag() = default;

void StopDrag::ParseArgs(const Util::CommandLineArgs& args) {
    _guid = ParseEntity(args, false);
}

void StopDrag::SetupForwarder() {
    _forwarder->AcceptMessage(W2DInputFeature::StopDrag::MessageId);
}

void StopDrag::HandleMessage(const Ptr<Messaging::Message>& message) {
    // The cast below relies on this check.
    if (!message->CheckId(W2DInputFeature::StopDrag::MessageId)) {
        return;
    }
    const Util::Guid& guid = message.Cast<W2DInputFeature::StopDrag>()->guid;
    // Without the validity test, a message with no guid would match a condition whose own guid is
    // unset.
    if (guid.IsValid() && guid == _guid) {
        _latch = true;
    }
}

bool StopDrag::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
