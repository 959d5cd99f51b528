/*
 * Latches the entry of one named level. The forwarder listens on the levels manager's dispatcher,
 * HandleMessage compares the announced level with _levelName, and Evaluate answers through
 * TakeLatch, so the entry may come before the script asks.
 */
#include "script/LevelStarted.h"

#include "foundation/core/RttiMacros.h"
#include "foundation/messaging/Dispatcher.h"
#include "managers/GameMessages.h"
#include "managers/LevelsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::LevelStarted, "CLST", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::LevelStarted);

LevelStarted::LevelStarted() = default;

LevelStarted::~LevelStarted() = default;

void LevelStarted::ParseArgs(const Util::CommandLineArgs& args) {
    _levelName = args.GetString("levelname");
}

void LevelStarted::SetupForwarder() {
    _forwarder->AcceptMessage(W2DGameFeature::LevelStarted::MessageId);
}

void LevelStarted::AttachForwarder() {
    if (LevelsManager::HasInstance()) {
        AttachTo(Ptr<Messaging::Dispatcher>(LevelsManager::Instance()));
    }
}

void LevelStarted::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::LevelStarted::MessageId)) {
        return;
    }
    // The names must be equal. Entering a different level does not clear a latch that is still
    // unread, and the message is not marked as handled.
    if (message.Cast<W2DGameFeature::LevelStarted>()->level == _levelName) {
        _latch = true;
    }
}

bool LevelStarted::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
