/*
 * Sends the inventory manager a message that names an item and says whether it goes to the mouse.
 * The sending lives in Finish, and Update calls it, so a run action and a skipped one do the same.
 */
#include "script/GiveItem.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "managers/InventoryManagerBase.h"
#include "script/ScriptStatement.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::GiveItem, "AGVI", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::GiveItem);
[[maybe_unused]] static const bool giveItemSettomouseIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::GiveItem", "settomouse");

GiveItem::GiveItem() = default;

GiveItem::~GiveItem() = default;

void GiveItem::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("entity")) {
        _item = Util::Guid::FromStringStatic(args.GetString("entity"));
    }
    if (args.HasArg("settomouse")) {
        _setToMouse = args.GetBool("settomouse", false);
    }
}

bool GiveItem::Update() {
    // Keep the work in Finish: code added only here would be missed when the action is finished
    // without running.
    Finish();
    return false;
}

void GiveItem::Finish() {
    Ptr<W2DGameFeature::GiveItem> message = W2DGameFeature::GiveItem::Create();
    message->guid = _item;
    message->setToMouse = _setToMouse;
    SendToSingleton<InventoryManagerBase>(message.Cast<Messaging::Message>());
}

} // namespace Actions
