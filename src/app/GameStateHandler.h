#pragma once

#include "app/StateHandler.h"

namespace BaseGameFeature {

// The game's one state, "GameState": entering it sets up the world through
// the base game unit as the setup mode says, leaving it saves and tears the
// world down, and its frame asks for "Exit" once the game server's quit flag
// is set.
class GameStateHandler : public App::StateHandler {
    CORVANE_DECLARE_CLASS(BaseGameFeature::GameStateHandler);

public:
    enum SetupMode {
        NewGame = 1,
        ContinueGame = 2,
        // A new game at the level name.
        StartLevel = 3,
        // The saved world when there is a valid one, else a new game.
        LoadGame = 4,
    };

    GameStateHandler();

    // A mode outside 1 to 4 is fatal. Empties the level and save names.
    void OnStateEnter(const Util::String& previousState) override;
    void OnStateLeave(const Util::String& nextState) override;
    Util::String OnFrame() override;

    void SetSetupMode(int mode) { _setupMode = mode; }
    int GetSetupMode() const { return _setupMode; }
    void SetLevelName(const Util::String& level) { _levelName = level; }
    const Util::String& GetLevelName() const { return _levelName; }
    void SetSaveName(const Util::String& name) { _saveName = name; }
    const Util::String& GetSaveName() const { return _saveName; }

protected:
    ~GameStateHandler() override;

private:
    int _setupMode = LoadGame;
    Util::String _levelName;
    Util::String _saveName;
};

} // namespace BaseGameFeature

CORVANE_REGISTER_CLASS(BaseGameFeature::GameStateHandler);
