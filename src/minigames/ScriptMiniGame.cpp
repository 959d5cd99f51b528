/*
 * Forwards the skip button between a mini-game and the interface manager. OnEnter sends the
 * message built by MakeSkipMessage, and a later skip click arrives in HandleMessage, where
 * FinishOnSkip ends the game. The static helpers hold no state and take the game as an argument.
 */
#include "minigames/ScriptMiniGame.h"

#include "managers/GameMessages.h"
#include "ui/UIManager.h"
#include "views/InterfaceManager.h"

CORVANE_IMPLEMENT_NAMED_CLASS(ScriptMiniGame, ScriptMiniGame::kRegisteredName, "SCRI", MiniGame);

ScriptMiniGame::ScriptMiniGame() = default;

ScriptMiniGame::~ScriptMiniGame() = default;

Ptr<Messaging::Message> ScriptMiniGame::MakeSkipMessage(MiniGame& game) {
    Ptr<W2DGameFeature::SetSkip> skip = W2DGameFeature::SetSkip::Create();
    skip->visible = true;
    // Asking also clears the pending restart, so build the message only when it will be sent.
    skip->reset = game.ConsumeRestartPending();
    return skip.Cast<Messaging::Message>();
}

void ScriptMiniGame::PassToInterfaceManager(const Ptr<Messaging::Message>& message) {
    if (InterfaceManager::HasInstance()) {
        InterfaceManager::Instance()->HandleMessage(message);
    }
}

void ScriptMiniGame::ReleaseCursorElement() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->ReleaseCursorElement();
    }
}

bool ScriptMiniGame::FinishOnSkip(MiniGame& game, const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        return false;
    }
    // Finish is virtual, so a game that overrides it, as Sequence does, gets its own ending here.
    game.Finish();
    return true;
}

void ScriptMiniGame::Start() {
    MiniGame::Start();
    ReleaseCursorElement();
}

void ScriptMiniGame::HandleMessage(const Ptr<Messaging::Message>& message) {
    FinishOnSkip(*this, message);
}

void ScriptMiniGame::OnEnter() {
    PassToInterfaceManager(MakeSkipMessage(*this));
}
