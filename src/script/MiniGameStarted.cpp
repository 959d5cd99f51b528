/*
 * Latches the start of one named mini-game. The forwarder is attached to the mini-games manager's
 * dispatcher and accepts the start message; HandleMessage compares the name, and Evaluate answers
 * through TakeLatch.
 */
#include "script/MiniGameStarted.h"

#include "foundation/core/RttiMacros.h"
#include "foundation/messaging/Dispatcher.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamesManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::MiniGameStarted, "CMST", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::MiniGameStarted);

MiniGameStarted::MiniGameStarted() = default;

MiniGameStarted::~MiniGameStarted() = default;

void MiniGameStarted::ParseArgs(const Util::CommandLineArgs& args) {
    _gameName = args.GetString("gamename");
}

void MiniGameStarted::SetupForwarder() {
    _forwarder->AcceptMessage(W2DGameFeature::MiniGameStarted::MessageId);
}

void MiniGameStarted::AttachForwarder() {
    // If the manager does not exist yet, this call leaves the forwarder unattached.
    if (MiniGamesManager::HasInstance()) {
        AttachTo(Ptr<Messaging::Dispatcher>(MiniGamesManager::Instance()));
    }
}

void MiniGameStarted::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::MiniGameStarted::MessageId)) {
        return;
    }
    // Another game's start is left unhandled and the latch unchanged, so conditions for different
    // games can share the dispatcher.
    if (message.Cast<W2DGameFeature::MiniGameStarted>()->name == _gameName) {
        _latch = true;
        message->SetHandled();
    }
}

bool MiniGameStarted::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
