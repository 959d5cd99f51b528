#pragma once

#include "graphics/input/MouseBase.h"

namespace Win32 {

// The mouse of the window's messages; it adds nothing to the base.
class Win32Mouse : public Base::MouseBase {
    CORVANE_DECLARE_CLASS(Win32::Win32Mouse);

public:
    Win32Mouse() = default;

protected:
    ~Win32Mouse() override = default;
};

} // namespace Win32

CORVANE_REGISTER_CLASS(Win32::Win32Mouse);
