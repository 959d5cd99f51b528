/*
 * Latches a named level's announcement from the levels manager, using a message type separate from
 * the one for ordinary entries. SetupForwarder selects that type, AttachForwarder puts the
 * forwarder on the manager, and HandleMessage sets the latch that Evaluate hands on through
 * TakeLatch.
 */
#include "script/LevelStartedAtOnce.h"

#include "foundation/core/RttiMacros.h"
#include "foundation/messaging/Dispatcher.h"
#include "managers/GameMessages.h"
#include "managers/LevelsManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::LevelStartedAtOnce, "CLSO", Conditions::ConditionEntFromArg);
CORVANE_IMPLEMENT_MSGID(Conditions::LevelStartedAtOnce);

LevelStartedAtOnce::LevelStartedAtOnce() = default;

LevelStartedAtOnce::~LevelStartedAtOnce() = default;

void LevelStartedAtOnce::ParseArgs(const Util::CommandLineArgs& args) {
    _levelName = args.GetString("levelname");
}

void LevelStartedAtOnce::SetupForwarder() {
    _forwarder->AcceptMessage(W2DGameFeature::LevelStartedAtOnce::MessageId);
}

void LevelStartedAtOnce::AttachForwarder() {
    // The manager has to exist when this runs, or the call attaches nothing.
    if (LevelsManager::HasInstance()) {
        AttachTo(Ptr<Messaging::Dispatcher>(LevelsManager::Instance()));
    }
}

void LevelStartedAtOnce::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::LevelStartedAtOnce::MessageId)) {
        return;
    }
    if (message.Cast<W2DGameFeature::LevelStartedAtOnce>()->level == _levelName) {
        // Set but not cleared here, so a later message for another level cannot undo a match.
        _latch = true;
    }
}

bool LevelStartedAtOnce::Evaluate() {
    return TakeLatch();
}

} // namespace Conditions
