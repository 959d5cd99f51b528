/*
 * Implements the Input::Keyboard class entry; key handling comes from KeyboardBase.
 */
#include "graphics/input/Keyboard.h"

namespace Input {

CORVANE_IMPLEMENT_CLASS(Input::Keyboard, "KBRD", Base::KeyboardBase);

} // namespace Input
