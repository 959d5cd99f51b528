#pragma once

#include "app/GameApplication.h"

// The game's application: it decides which state handlers exist.
class CorvaneGameApplication : public App::GameApplication {
public:
    CorvaneGameApplication() = default;
    // Closes first when still open.
    ~CorvaneGameApplication() override;

    // "-level NAME" (ours) starts a new game at that level instead of loading
    // the player's world. The name later forms texture and archive paths, so
    // only a plain file-name component is taken; false, with the reason, else.
    static bool CheckOptions(const Util::CommandLineArgs& args, Util::String& error);

protected:
    // Adds "GameState" (loading the player's world, or with -level a new game
    // at that level) and enters it, so the world is set up before the first frame.
    void SetupStateHandlers() override;
    void SetupGameFeatures() override;
    void CleanupGameFeatures() override;
};
