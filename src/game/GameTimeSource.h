#pragma once

#include "foundation/core/Singleton.h"
#include "game/Win32TimeSource.h"

// The game clock that UI animations, script waits, views, managers,
// properties and mini-games measure their intervals with: the thread's one
// game time source, attached to the time manager by the base game unit.
class GameTimeSource : public Win32TimeSource {
    CORVANE_DECLARE_CLASS(GameTimeSource);
    CORVANE_DECLARE_SINGLETON(GameTimeSource);

public:
    GameTimeSource();

protected:
    ~GameTimeSource() override;
};

CORVANE_REGISTER_CLASS(GameTimeSource);
