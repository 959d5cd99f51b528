/*
 * Supplies the class-system definition of Win32Mouse, whose behaviour is inherited from
 * Base::MouseBase.
 */
#include "graphics/input/Win32Mouse.h"

namespace Win32 {

CORVANE_IMPLEMENT_CLASS(Win32::Win32Mouse, "W3MS", Base::MouseBase);

} // namespace Win32
