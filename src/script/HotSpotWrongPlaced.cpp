/*
 * Watches for wrong placements of the items it lists. ParseArgs fills the list, SetupForwarder
 * subscribes to the message, HandleMessage latches on a match, and Evaluate takes the latch.
 */
#include "script/HotSpotWrongPlaced.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "script/ScriptStatement.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::HotSpotWrongPlaced, "CHSW", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::HotSpotWrongPlaced);
[[maybe_unused]] static const bool hotSpotWrongPlacedBoolArg0 =
    Script::ScriptStatement::DeclareBoolArg("Conditions::HotSpotWrongPlaced", "usedefaulteffects");

HotSpotWrongPlaced::HotSpotWrongPlaced() = default;

HotSpotWrongPlaced::~HotSpotWrongPlaced() = default;

void HotSpotWrongPlaced::ParseArgs(const Util::CommandLineArgs& args) {
    ParseEntity(args, true);
    if (args.HasArg("item")) {
        _items = ParseGuidList(args.GetString("item"));
    }
    // Set at every parse and true when the argument is absent, while the item list above changes
    // only when "item" is given.
    _useDefaultEffects = args.GetBool("usedefaulteffects", true);
}

void HotSpotWrongPlaced::SetupForwarder() {
    // The forwarder must exist before this is called, as it is used without a check.
    _forwarder->AcceptMessage(W2DGameFeature::WrongItemPlaced::MessageId);
}

void HotSpotWrongPlaced::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::WrongItemPlaced::MessageId)) {
        return;
    }
    const Util::Guid& item = message.Cast<W2DGameFeature::WrongItemPlaced>()->item;
    for (const Util::Guid& listed : _items) {
        // An item that is not listed neither latches nor plays a sound, and the message is not
        // marked handled here.
        if (listed != item) {
            continue;
        }
        _latch = true;
        if (_useDefaultEffects) {
            SoundManager::PlayPlacementEffect("placed_wrong", "wrong_placed");
        }
        message->SetHandled();
    }
}

bool HotSpotWrongPlaced::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
