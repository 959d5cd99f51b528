#pragma once

#include "graphics/input/KeyboardBase.h"

namespace Input {

// The keyboard the input server makes and the game reads.
class Keyboard : public Base::KeyboardBase {
    CORVANE_DECLARE_CLASS(Input::Keyboard);

public:
    Keyboard() = default;

protected:
    ~Keyboard() override = default;
};

} // namespace Input

CORVANE_REGISTER_CLASS(Input::Keyboard);
