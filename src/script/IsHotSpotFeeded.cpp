/*
 * Latches when a hot spot's feeding message covers the configured item list, and lets a script
 * poll for that. SetupForwarder names the message the forwarder accepts, HandleMessage compares
 * its items with _items and writes _latch, and Evaluate later answers from that latch through
 * TakeLatch.
 */
#include "script/IsHotSpotFeeded.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/SoundManager.h"
#include "script/ScriptStatement.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::IsHotSpotFeeded, "CIHF", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::IsHotSpotFeeded);
[[maybe_unused]] static const bool isHotSpotFeededBoolArg0 =
    Script::ScriptStatement::DeclareBoolArg("Conditions::IsHotSpotFeeded", "usedefaulteffects");

IsHotSpotFeeded::IsHotSpotFeeded() = default;

IsHotSpotFeeded::~IsHotSpotFeeded() = default;

void IsHotSpotFeeded::ParseArgs(const Util::CommandLineArgs& args) {
    ParseEntity(args, true);
    if (args.HasArg("items")) {
        _items = ParseGuidList(args.GetString("items"));
    }
    _useDefaultEffects = args.GetBool("usedefaulteffects", true);
}

void IsHotSpotFeeded::SetupForwarder() {
    _forwarder->AcceptMessage(W2DGameFeature::HotSpotFeeded::MessageId);
}

void IsHotSpotFeeded::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::HotSpotFeeded::MessageId)) {
        return;
    }
    const Ptr<W2DGameFeature::HotSpotFeeded> fed = message.Cast<W2DGameFeature::HotSpotFeeded>();
    // A Guid listed twice must have been fed twice: a longer list never matches.
    bool matched = _items.Size() <= fed->items.Size();
    // Order and extra items do not matter: a list of A, B matches fed items C, B, A, while A alone
    // already fails the size test above. An empty list matches whatever has been fed.
    for (int i = 0; matched && i < _items.Size(); i++) {
        matched = fed->items.FindIndex(_items[i]) != -1;
    }
    _latch = matched;
    if (!matched) {
        return;
    }
    // placedNow decides about the sound alone; the latch is set either way.
    if (_useDefaultEffects && fed->placedNow) {
        SoundManager::PlayPlacementEffect("placed_right", "right_placed");
    }
    message->SetHandled();
}

bool IsHotSpotFeeded::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
