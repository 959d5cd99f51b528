#include "minigames/MiniGamesManagerBase.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/FeatureUnit.h"
#include "game/GameServer.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "script/Condition.h"
#include "script/SetEnable.h"

CORVANE_IMPLEMENT_CLASS(MiniGamesManagerBase, "MGMR", Game::Manager);

MiniGamesManagerBase::MiniGamesManagerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MiniGamesManagerBase::~MiniGamesManagerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

void MiniGamesManagerBase::OnActivate() {
    Game::Manager::OnActivate();
    for (const Messaging::Id* id : {&W2DGameFeature::MiniGameStarted::MessageId,
                                    &W2DGameFeature::MiniGameFinished::MessageId}) {
        if (!AcceptsMessage(*id)) {
            RegisterMessage(*id);
        }
    }
}

void MiniGamesManagerBase::OnDeactivate() {
    for (const Ptr<MiniGame>& game : _games) {
        game->Stop();
    }
    Game::Manager::OnDeactivate();
}

void MiniGamesManagerBase::OnReset() {
    for (const Ptr<MiniGame>& game : _games) {
        game->Stop();
    }
    _games.Clear();
    _clickConditions.Clear();
}

void MiniGamesManagerBase::OnFrame() {
    Game::Manager::OnFrame();
    for (const Ptr<MiniGame>& game : GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel())) {
        game->OnFrame();
    }
}

void MiniGamesManagerBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    using namespace W2DGameFeature;
    if (message->CheckId(SkipClicked::MessageId) || message->CheckId(HintClicked::MessageId)) {
        const Util::Array<Ptr<MiniGame>> active = GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel());
        if (active.Size() == 1) {
            active[0]->HandleMessage(message);
        }
        PassToClickConditions(message);
        return;
    }
    if (message->CheckId(TaskClicked::MessageId)) {
        PassToClickConditions(message);
        return;
    }
    if (message->CheckId(InputMute::MessageId)) {
        for (const Ptr<MiniGame>& game : GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel())) {
            game->HandleMessage(message);
        }
        return;
    }
    // What the world's items and hot spots hand over reaches the level's game
    // only while it is the only one running.
    if (message->CheckId(W2DInputFeature::Clicked::MessageId) || message->CheckId(W2DInputFeature::StartDrag::MessageId) ||
        message->CheckId(W2DInputFeature::StopDrag::MessageId) || message->CheckId(W2DInputFeature::Drop::MessageId) ||
        message->CheckId(Actions::SetEnable::MessageId)) {
        const Ptr<MiniGame> game = GetSingleActiveGame();
        if (game.IsValid()) {
            game->HandleMessage(message);
        }
        return;
    }
    Game::Manager::HandleMessage(message);
}

Ptr<MiniGame> MiniGamesManagerBase::GetSingleActiveGame() const {
    const Util::Array<Ptr<MiniGame>> active = GetActiveMiniGames(BaseGameFeatureUnit::GetCurrentLevel());
    return active.Size() == 1 ? active[0] : Ptr<MiniGame>();
}

bool MiniGamesManagerBase::IsHotSpotDropBlocked() const {
    const Ptr<MiniGame> game = GetSingleActiveGame();
    return game.IsValid() && game->IsHotSpotDropBlocked();
}

bool MiniGamesManagerBase::IsItemReturnBlocked() const {
    const Ptr<MiniGame> game = GetSingleActiveGame();
    return game.IsValid() && game->IsItemReturnBlocked();
}

void MiniGamesManagerBase::PassToClickConditions(const Ptr<Messaging::Message>& message) {
    // A condition may remove itself while it hears the click.
    const Util::Array<Ptr<Conditions::Condition>> conditions = _clickConditions;
    for (const Ptr<Conditions::Condition>& condition : conditions) {
        condition->HandleMessage(message);
    }
}

void MiniGamesManagerBase::AddMiniGame(const Ptr<MiniGame>& game) {
    _games.Append(game);
}

Ptr<MiniGame> MiniGamesManagerBase::GetMiniGameByName(const Util::String& name) const {
    for (const Ptr<MiniGame>& game : _games) {
        if (game->GetName() == name) {
            return game;
        }
    }
    return Ptr<MiniGame>();
}

bool MiniGamesManagerBase::IsMiniGameRunning(const Util::String& name) const {
    const Ptr<MiniGame> game = GetMiniGameByName(name);
    return game.IsValid() && game->GetState() == MiniGame::Running;
}

bool MiniGamesManagerBase::IsMiniGameCompleted(const Util::String& name) const {
    const Ptr<MiniGame> game = GetMiniGameByName(name);
    return game.IsValid() && game->GetState() == MiniGame::Completed;
}

Util::Array<Ptr<MiniGame>> MiniGamesManagerBase::GetActiveMiniGames(const Util::String& level) const {
    Util::Array<Ptr<MiniGame>> active;
    for (const Ptr<MiniGame>& game : _games) {
        if (game->GetState() == MiniGame::Running && game->IsOfLevel(level)) {
            active.Append(game);
        }
    }
    return active;
}

Util::Array<Ptr<MiniGame>> MiniGamesManagerBase::GetMiniGamesOfLevel(const Util::String& level) const {
    Util::Array<Ptr<MiniGame>> games;
    for (const Ptr<MiniGame>& game : _games) {
        if (game->IsOfLevel(level)) {
            games.Append(game);
        }
    }
    return games;
}

void MiniGamesManagerBase::StartMiniGame(const Util::String& name) {
    const Ptr<MiniGame> game = GetMiniGameByName(name);
    if (!game.IsValid()) {
        Core::Printf("Can't find minigame.\n");
        return;
    }
    Ptr<W2DGameFeature::MiniGameStarted> started = W2DGameFeature::MiniGameStarted::Create();
    started->name = game->GetName();
    started->type = game->GetType();
    HandleMessage(started.Cast<Messaging::Message>());
    game->OnLoaded();
    game->Start();
    PassToInterfaceManager(started.Cast<Messaging::Message>());
}

void MiniGamesManagerBase::FinishMiniGame(const Util::String& name) {
    const Ptr<MiniGame> game = GetMiniGameByName(name);
    if (!game.IsValid()) {
        Core::Printf("Can't find minigame.\n");
        return;
    }
    Ptr<W2DGameFeature::MiniGameFinished> finished = W2DGameFeature::MiniGameFinished::Create();
    finished->name = game->GetName();
    finished->type = game->GetType();
    HandleMessage(finished.Cast<Messaging::Message>());
    game->Complete();
    game->Save();
    game->Stop();
}

void MiniGamesManagerBase::AddClickCondition(const Ptr<Conditions::Condition>& condition) {
    _clickConditions.Append(condition);
}

void MiniGamesManagerBase::RemoveClickCondition(const Ptr<Conditions::Condition>& condition) {
    const int index = _clickConditions.FindIndex(condition);
    if (index != -1) {
        _clickConditions.EraseIndex(index);
    }
}

void MiniGamesManagerBase::PassToInterfaceManager(const Ptr<Messaging::Message>& message) {
    // The interface manager lives in a library above this one; it is found
    // among the game's managers by its registered base class.
    if (!Game::GameServer::HasInstance()) {
        return;
    }
    for (const Ptr<FeatureUnit>& unit : Game::GameServer::Instance()->GetGameFeatures()) {
        for (const Ptr<Game::Manager>& manager : unit->GetManagers()) {
            for (const Core::Rtti* rtti = manager->GetRtti(); rtti != nullptr; rtti = rtti->GetParent()) {
                if (rtti->GetName() == "InterfaceManagerBase") {
                    manager->HandleMessage(message);
                    return;
                }
            }
        }
    }
}
