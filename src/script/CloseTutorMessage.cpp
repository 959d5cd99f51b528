/*
 * Sends a newly created W2DGameFeature::CloseTutor message to the MessageManagerBase singleton
 * when the action runs. The action reads no arguments of its own and keeps no state, and Update
 * answers false on its first call.
 */
#include "script/CloseTutorMessage.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "views/MessageManagerBase.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::CloseTutorMessage, "CLTM", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::CloseTutorMessage);

CloseTutorMessage::CloseTutorMessage() = default;

CloseTutorMessage::~CloseTutorMessage() = default;

bool CloseTutorMessage::Update() {
    SendToSingleton<MessageManagerBase>(Ptr<Messaging::Message>(W2DGameFeature::CloseTutor::Create()));
    return false;
}

} // namespace Actions
