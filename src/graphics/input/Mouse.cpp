/*
 * Implements the Input::Mouse class entry; its behaviour is inherited from Win32Mouse.
 */
#include "graphics/input/Mouse.h"

namespace Input {

CORVANE_IMPLEMENT_CLASS(Input::Mouse, "MOUS", Win32::Win32Mouse);

} // namespace Input
