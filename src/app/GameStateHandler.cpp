/*
 * Turns the setup mode into one call on the base game unit and starts the game server, then undoes
 * both on leaving; the world is set up before the server starts and cleaned up before it stops.
 */
#include "app/GameStateHandler.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameServer.h"
#include "game/W2DGameFeatureUnit.h"

namespace BaseGameFeature {

CORVANE_IMPLEMENT_CLASS(BaseGameFeature::GameStateHandler, "AGST", App::StateHandler);

GameStateHandler::GameStateHandler() = default;

GameStateHandler::~GameStateHandler() = default;

void GameStateHandler::OnStateEnter(const Util::String&) {
    BaseGameFeatureUnit* unit = BaseGameFeatureUnit::Instance();
    bool started = true;
    switch (_setupMode) {
    case NewGame: started = unit->NewGame(); break;
    case ContinueGame: unit->ContinueGame(); break;
    case StartLevel: unit->StartLevel(_levelName); break;
    case LoadGame: unit->LoadGame(_saveName); break;
    default: Core::Error("GameStateHandler: Unknown setup mode !!!");
    }
    _levelName = Util::String();
    _saveName = Util::String();
    // Only NewGame reports failure; the game server is then not started. The names are already
    // emptied, so a later entry cannot reuse them.
    if (_setupMode == NewGame && !started) {
        return;
    }
    Game::GameServer::Instance()->Start();
}

void GameStateHandler::OnStateLeave(const Util::String&) {
    BaseGameFeatureUnit::Instance()->CleanupWorld();
    if (W2DGameFeatureUnit::HasInstance()) {
        W2DGameFeatureUnit::Instance()->ResetManagers();
    }
    Game::GameServer* server = Game::GameServer::Instance();
    server->Stop();
}

Util::String GameStateHandler::OnFrame() {
    if (Game::GameServer::Instance()->IsQuitRequested()) {
        return "Exit";
    }
    // Its own name tells Run to stay in this state.
    return GetName();
}

} // namespace BaseGameFeature
