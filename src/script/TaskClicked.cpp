/*
 * Holds a task click until the condition is next evaluated. The mini-games manager delivers the
 * message only while the condition is on its click list, which Activate joins and Deactivate
 * leaves.
 */
#include "script/TaskClicked.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamesManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::TaskClicked, "TSCL", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::TaskClicked);

TaskClicked::TaskClicked() = default;

TaskClicked::~TaskClicked() = default;

void TaskClicked::Activate() {
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->AddClickCondition(Ptr<Condition>(this));
    }
}

void TaskClicked::Deactivate() {
    Condition::Deactivate();
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->RemoveClickCondition(Ptr<Condition>(this));
    }
}

void TaskClicked::HandleMessage(const Ptr<Messaging::Message>& message) {
    // Messages with another id leave the latch as it is.
    if (message->CheckId(W2DGameFeature::TaskClicked::MessageId)) {
        _latch = true;
    }
}

bool TaskClicked::Evaluate() {
    const bool latched = _latch;
    // Clearing here makes each click count for one evaluation; otherwise the condition would stay
    // true after the first click.
    _latch = false;
    return latched;
}

} // namespace Conditions
