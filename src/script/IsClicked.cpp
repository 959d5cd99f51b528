/*
 * Filters click messages by target, by source and by whether the entity is enabled, and latches
 * those that pass until Evaluate takes the latch. ParseArgs sets the filters and SetupForwarder
 * subscribes to clicks.
 */
#include "script/IsClicked.h"

#include "foundation/core/RttiMacros.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"
#include "script/ScriptStatement.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::IsClicked, "CDIC", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::IsClicked);
[[maybe_unused]] static const bool isClickedBoolArg0 =
    Script::ScriptStatement::DeclareBoolArg("Conditions::IsClicked", "disabled");
[[maybe_unused]] static const bool isClickedBoolArg1 =
    Script::ScriptStatement::DeclareBoolArg("Conditions::IsClicked", "ininventory");

IsClicked::IsClicked() = default;

IsClicked::~IsClicked() = default;

void IsClicked::ParseArgs(const Util::CommandLineArgs& args) {
    _guid = ParseEntity(args, false);
    _disabled = args.GetBool("disabled", false);
    _inInventory = args.GetBool("ininventory", false);
}

void IsClicked::SetupForwarder() {
    _forwarder->AcceptMessage(W2DInputFeature::Clicked::MessageId);
}

void IsClicked::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        return;
    }
    const Ptr<W2DInputFeature::Clicked> click = message.Cast<W2DInputFeature::Clicked>();
    // A click that carries a Guid must match this condition's own; a click without one passes
    // whatever _guid holds.
    if (click->guid.IsValid() && (!_guid.IsValid() || _guid != click->guid)) {
        return;
    }
    if (click->fromInventory != _inInventory) {
        return;
    }
    if (_entity.IsValid() && _entity->HasAttr(Attr::W2DEnabled) && !_inInventory) {
        const bool enabled = _entity->GetBool(Attr::W2DEnabled);
        // The two flags must differ: with "disabled" false an enabled entity latches, with
        // "disabled" true a disabled one does.
        if (enabled != _disabled) {
            _latch = true;
        }
        // The click was meant for this object, whether or not it counted.
        message->SetHandled();
        return;
    }
    // Reached by inventory clicks and when there is no entity or no enabled attribute; "disabled"
    // has no effect here and the message is not marked handled.
    _latch = true;
}

bool IsClicked::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
