/*
 * Sends the interface manager a message without any settings on each Update and returns false at
 * once; there are no arguments to parse and no state to keep.
 */
#include "script/SetMenu.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "views/InterfaceManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::SetMenu, "SETM", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::SetMenu);

SetMenu::SetMenu() = default;

SetMenu::~SetMenu() = default;

bool SetMenu::Update() {
    SendToSingleton<InterfaceManagerBase>(Ptr<Messaging::Message>(W2DGameFeature::SetMenu::Create()));
    return false;
}

} // namespace Actions
