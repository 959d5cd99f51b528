/*
 * Turns parsed arguments into one or two messages for the interface manager. Update always sends
 * the visibility and ignore-input flags, then sends the panel choice only when a name was given.
 * Neither message is waited for.
 */
#include "script/SetInterface.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "script/ScriptStatement.h"
#include "views/InterfaceManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetInterface, "SEIN", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetInterface);
[[maybe_unused]] static const bool setInterfaceVisibleIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetInterface", "visible");
[[maybe_unused]] static const bool setInterfaceInventoryenabledIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetInterface", "inventoryenabled");
[[maybe_unused]] static const bool setInterfaceIgnoreinputIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::SetInterface", "ignoreinput");

SetInterface::SetInterface() = default;

SetInterface::~SetInterface() = default;

void SetInterface::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("visible")) {
        _visible = args.GetBool("visible", true);
    }
    if (args.HasArg("inventory")) {
        _inventory = args.GetString("inventory");
    }
    // Stored even without "inventory", but Update then makes no use of it, since only the
    // inventory message carries it.
    if (args.HasArg("inventoryenabled")) {
        _inventoryEnabled = args.GetBool("inventoryenabled", true);
    }
    if (args.HasArg("ignoreinput")) {
        _ignoreInput = args.GetBool("ignoreinput", false);
    }
}

bool SetInterface::Update() {
    Ptr<W2DGameFeature::SetInterface> message = W2DGameFeature::SetInterface::Create();
    message->visible = _visible;
    message->ignoreInput = _ignoreInput;
    SendToSingleton<InterfaceManagerBase>(message.Cast<Messaging::Message>());
    // An empty name means no panel was chosen, so the second message is skipped. With "visible"
    // false and no "inventory", just the first message goes out, and "inventoryenabled" has no
    // effect.
    if (!_inventory.IsEmpty()) {
        Ptr<W2DGameFeature::SetInventory> inventory = W2DGameFeature::SetInventory::Create();
        inventory->inventory = _inventory;
        inventory->enabled = _inventoryEnabled;
        SendToSingleton<InterfaceManagerBase>(inventory.Cast<Messaging::Message>());
    }
    return false;
}

} // namespace Actions
