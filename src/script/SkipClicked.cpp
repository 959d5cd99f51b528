/*
 * Remembers a skip click from the moment its message arrives until the condition is next
 * evaluated. Activate joins the mini-games manager's click list and Deactivate leaves it; in
 * between, HandleMessage sets the latch that Evaluate reads.
 */
#include "script/SkipClicked.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamesManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::SkipClicked, "SKCL", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::SkipClicked);

SkipClicked::SkipClicked() = default;

SkipClicked::~SkipClicked() = default;

void SkipClicked::Activate() {
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->AddClickCondition(Ptr<Condition>(this));
    }
}

void SkipClicked::Deactivate() {
    Condition::Deactivate();
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->RemoveClickCondition(Ptr<Condition>(this));
    }
}

void SkipClicked::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        _latch = true;
    }
}

bool SkipClicked::Evaluate() {
    // Reading also clears the latch: two clicks before one evaluation give true once, then false.
    const bool latched = _latch;
    _latch = false;
    return latched;
}

} // namespace Conditions
