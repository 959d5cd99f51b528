/*
 * Switches player input off or on by one of two routes. The default route sends a message to the
 * mini-games manager; the global one calls the 2D input manager and the UI manager directly.
 */
#include "script/InputMute.h"

#include "foundation/core/RttiMacros.h"
#include "gameplay/W2DInputManager.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamesManagerBase.h"
#include "script/ScriptStatement.h"
#include "ui/UIManager.h"

namespace Actions {

CORVANE_IMPLEMENT_CLASS(Actions::InputMute, "MUTE", Actions::Action);
CORVANE_IMPLEMENT_MSGID(Actions::InputMute);
[[maybe_unused]] static const bool inputMuteStateIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::InputMute", "state");
[[maybe_unused]] static const bool inputMuteGlobalIsBool = Script::ScriptStatement::DeclareBoolArg("Actions::InputMute", "global");

InputMute::InputMute() = default;

InputMute::~InputMute() = default;

void InputMute::ParseArgs(const Util::CommandLineArgs& args) {
    if (args.HasArg("state")) {
        _state = args.GetBool("state", false);
    }
    if (args.HasArg("global")) {
        _global = args.GetBool("global", false);
    }
}

bool InputMute::Update() {
    // The routes exclude each other: a mute made with "global" has to be lifted with "global" too.
    // With neither argument given, the action sends an unmute to the mini-games.
    if (!_global) {
        Ptr<W2DGameFeature::InputMute> message = W2DGameFeature::InputMute::Create();
        message->mute = _state;
        SendToSingleton<MiniGamesManagerBase>(message.Cast<Messaging::Message>());
        return false;
    }
    if (W2DInputManager::HasInstance()) {
        // The flag is inverted because "state" means muted: true here disables input.
        W2DInputManager::Instance()->SetInputEnabled(!_state);
    }
    if (UIManager::HasInstance()) {
        UIManager::Instance()->SetInputEnabled(!_state);
    }
    return false;
}

} // namespace Actions
