#include "app/GameStateHandler.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/GameServer.h"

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
    if (_setupMode == NewGame && !started) {
        return;
    }
    Game::GameServer::Instance()->Start();
}

void GameStateHandler::OnStateLeave(const Util::String&) {
    BaseGameFeatureUnit::Instance()->CleanupWorld();
    // The 2D game unit's managers drop their level and game state. Found by
    // class name: that unit lives in a library above this one's reach.
    Game::GameServer* server = Game::GameServer::Instance();
    for (const Ptr<FeatureUnit>& unit : server->GetGameFeatures()) {
        if (unit->GetClassName() == "W2DGameFeatureUnit") {
            for (const Ptr<Game::Manager>& manager : unit->GetManagers()) {
                manager->OnReset();
            }
        }
    }
    server->Stop();
}

Util::String GameStateHandler::OnFrame() {
    if (Game::GameServer::Instance()->IsQuitRequested()) {
        return "Exit";
    }
    return GetName();
}

} // namespace BaseGameFeature
