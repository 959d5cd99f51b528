#pragma once

#include "ui/Cursor.h"

// The "use" cursors ("use", "round_use"): two gears turning in opposite
// directions, one turn every 2 seconds of game time.
class BaseUseCursor : public Cursor {
    CORVANE_DECLARE_CLASS(BaseUseCursor);

public:
    BaseUseCursor();

    // Advances the gears by the game time's frame (0 while it is paused).
    void Update() override;

protected:
    ~BaseUseCursor() override;
};

CORVANE_REGISTER_CLASS(BaseUseCursor);
