/*
 * Remembers a hint click until the next evaluation. Activate puts the condition on the manager's
 * list, HandleMessage sets the latch, Evaluate clears it, and Deactivate takes the condition off
 * the list again.
 */
#include "script/HintClicked.h"

#include "foundation/core/RttiMacros.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamesManager.h"

namespace Conditions {

CORVANE_IMPLEMENT_CLASS(Conditions::HintClicked, "HICL", Conditions::Condition);
CORVANE_IMPLEMENT_MSGID(Conditions::HintClicked);

HintClicked::HintClicked() = default;

HintClicked::~HintClicked() = default;

void HintClicked::Activate() {
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->AddClickCondition(Ptr<Condition>(this));
    }
}

void HintClicked::Deactivate() {
    Condition::Deactivate();
    if (MiniGamesManager::HasInstance()) {
        MiniGamesManager::Instance()->RemoveClickCondition(Ptr<Condition>(this));
    }
}

void HintClicked::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DGameFeature::HintClicked::MessageId)) {
        _latch = true;
    }
}

bool HintClicked::Evaluate() {
    const bool latched = _latch;
    // Cleared on reading, so several clicks between two evaluations count as one.
    _latch = false;
    return latched;
}

} // namespace Conditions
