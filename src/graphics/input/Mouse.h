#pragma once

#include "graphics/input/Win32Mouse.h"

namespace Input {

// The mouse the input server makes and the game reads.
class Mouse : public Win32::Win32Mouse {
    CORVANE_DECLARE_CLASS(Input::Mouse);

public:
    Mouse() = default;

protected:
    ~Mouse() override = default;
};

} // namespace Input

CORVANE_REGISTER_CLASS(Input::Mouse);
