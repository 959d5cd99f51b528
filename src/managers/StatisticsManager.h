#pragma once

#include "foundation/core/Singleton.h"
#include "game/Manager.h"

// Holds the place of the game's statistics among the managers: reachable by
// class name and as the thread's singleton; it gathers nothing yet.
class StatisticsManager : public Game::Manager {
    CORVANE_DECLARE_CLASS(StatisticsManager);
    CORVANE_DECLARE_SINGLETON(StatisticsManager)

public:
    StatisticsManager();

    void OnDeactivate() override {}
    void OnFrame() override {}
    void OnLoad() override {}

protected:
    ~StatisticsManager() override;
};

CORVANE_REGISTER_CLASS(StatisticsManager);
