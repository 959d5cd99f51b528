#pragma once

#include "minigames/MiniGamesManagerBase.h"

// The mini-games manager the game creates by class name; the thread's
// singleton of both classes.
class MiniGamesManager : public MiniGamesManagerBase {
    CORVANE_DECLARE_CLASS(MiniGamesManager);
    CORVANE_DECLARE_SINGLETON(MiniGamesManager)

public:
    MiniGamesManager();

protected:
    ~MiniGamesManager() override;
};

CORVANE_REGISTER_CLASS(MiniGamesManager);
