#pragma once

#include "ui/Cursor.h"

// The passage cursor ("perehod"): the "transfer" frame's tint pulses towards
// blue and back every 1.2 seconds of game time.
class BaseBlendCursor : public Cursor {
    CORVANE_DECLARE_CLASS(BaseBlendCursor);

public:
    BaseBlendCursor();

    void Update() override;

protected:
    ~BaseBlendCursor() override;
};

CORVANE_REGISTER_CLASS(BaseBlendCursor);
