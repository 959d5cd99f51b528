/*
 * Latches the end of one named mini-game. Activate builds the forwarder, declares its message and
 * puts it on the mini-games manager; HandleMessage sets the latch, Evaluate reads and clears it,
 * and Deactivate takes the forwarder off again.
 */
#include "script/MiniGameFinished.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamesManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::MiniGameFinished, "CMGF", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::MiniGameFinished);

MiniGameFinished::MiniGameFinished() = default;

MiniGameFinished::~MiniGameFinished() = default;

void MiniGameFinished::ParseArgs(const Util::CommandLineArgs& args) {
    _gameName = args.GetString("gamename");
}

void MiniGameFinished::SetupForwarder() {
    _forwarder->AcceptMessage(W2DGameFeature::MiniGameFinished::MessageId);
}

void MiniGameFinished::Activate() {
    if (!_forwarder.IsValid()) {
        _forwarder = W2DGame::MessageForwarder::Create();
        _forwarder->SetCondition(Ptr<Condition>(this));
        SetupForwarder();
    }
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->AttachPortFirst(_forwarder.Cast<Messaging::Port>());
    }
}

void MiniGameFinished::Deactivate() {
    Condition::Deactivate();
    // Activate may have run without a manager, so the port is removed only where it is really
    // attached.
    if (_forwarder.IsValid() && MiniGamesManager::HasInstance() &&
        MiniGamesManager::Instance()->HasPort(_forwarder.Cast<Messaging::Port>())) {
        MiniGamesManager::Instance()->RemovePort(_forwarder.Cast<Messaging::Port>());
    }
    // The forwarder holds a Ptr to this condition and this condition one to the forwarder; letting
    // go here opens that loop, and the next Activate builds a new forwarder.
    _forwarder = nullptr;
}

void MiniGameFinished::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::MiniGameFinished::MessageId) &&
        message.Cast<W2DGameFeature::MiniGameFinished>()->name == _gameName) {
        _latch = true;
        message->SetHandled();
    }
}

bool MiniGameFinished::Evaluate() {
    // Copied before clearing, so one finish gives true once.
    const bool latched = _latch;
    _latch = false;
    return latched;
}

} // namespace Conditions
