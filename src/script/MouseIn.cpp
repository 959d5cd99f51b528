/*
 * Latches the mouse entering an entity, provided the entity is enabled at that moment. ParseArgs
 * resolves the entity, and HandleMessage reads its attribute when the message arrives, not when
 * Evaluate asks.
 */
#include "script/MouseIn.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::MouseIn, "MOIN", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::MouseIn);

MouseIn::MouseIn() = default;

MouseIn::~MouseIn() = default;

void MouseIn::ParseArgs(const Util::CommandLineArgs& args) {
    _guid = ParseEntity(args, false);
}

void MouseIn::SetupForwarder() {
    _forwarder->AcceptMessage(W2DInputFeature::MouseIn::MessageId);
}

void MouseIn::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DInputFeature::MouseIn::MessageId)) {
        return;
    }
    // An entity that is missing or lacks the attribute counts as enabled.
    _latch = true;
    if (_entity.IsValid() && _entity->HasAttr(Attr::W2DEnabled)) {
        _latch = _entity->GetBool(Attr::W2DEnabled);
    }
}

bool MouseIn::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
