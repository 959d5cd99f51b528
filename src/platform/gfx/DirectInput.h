#pragma once

#include "platform/gfx/Result.h"
#include "platform/gfx/Unknown.h"

namespace Platform::Gfx {

class InputDevice;

enum class InputDeviceKind : uint32_t { SystemMouse = 1, SystemKeyboard = 2 };

// The DirectInput 8 object: it makes the system mouse device.
class DirectInput : public Unknown {
public:
    virtual Result CreateDevice(InputDeviceKind kind, InputDevice** device) = 0;
};

} // namespace Platform::Gfx
