#pragma once

#include "app/GameApplication.h"

// The game's application: it decides which state handlers exist.
class CorvaneGameApplication : public App::GameApplication {
public:
    CorvaneGameApplication() = default;
    // Closes first when still open.
    ~CorvaneGameApplication() override;

protected:
    // TODO: add the "GameState" handler (setup mode 4) and request it once the
    // base game unit exists; until then the application runs without a state.
    void SetupStateHandlers() override;
    void SetupGameFeatures() override;
    void CleanupGameFeatures() override;
};
