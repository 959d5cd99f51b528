#pragma once

#include <cstdint>

#include "platform/gfx/Result.h"
#include "platform/gfx/Unknown.h"
#include "platform/gfx/WindowTypes.h"

namespace Platform::Gfx {

namespace InputCooperation {
constexpr uint32_t Exclusive = 0x1;
constexpr uint32_t NonExclusive = 0x2;
constexpr uint32_t Foreground = 0x4;
constexpr uint32_t Background = 0x8;
constexpr uint32_t NoWinKey = 0x10;
} // namespace InputCooperation

namespace InputProperty {
constexpr uint32_t BufferSize = 1;
constexpr uint32_t AxisMode = 2;
} // namespace InputProperty

struct InputPropertyValue {
    uint32_t size = 20;
    uint32_t headerSize = 16;
    uint32_t object = 0;
    uint32_t how = 0;  // 0: the whole device
    uint32_t data = 0;
};

struct InputDataFormat {
    uint32_t size = 24;
    uint32_t objectSize = 16;
    uint32_t flags = 0;
    uint32_t dataSize = 0;
    uint32_t objects = 0;
};

// The standard mouse format: three axes and eight buttons.
inline InputDataFormat MouseDataFormat() { return {24, 16, 2, 20, 11}; }

struct InputDeviceItem {
    uint32_t offset = 0;
    uint32_t data = 0;
    uint32_t timeStamp = 0;
    uint32_t sequence = 0;
    uintptr_t appData = 0;
};

// The DirectInput mouse. The game reads the mouse from window messages and
// throws this device's items away, so it accepts every call and never has items.
class InputDevice : public Unknown {
public:
    virtual Result SetDataFormat(const InputDataFormat& format) = 0;
    virtual Result SetCooperativeLevel(WindowHandle window, uint32_t flags) = 0;
    virtual Result SetProperty(uint32_t property, const InputPropertyValue& value) = 0;
    virtual Result Acquire() = 0;
    virtual Result Unacquire() = 0;
    // count holds the room in items on entry and the items written on return.
    virtual Result GetDeviceData(uint32_t itemSize, InputDeviceItem* items, uint32_t& count, uint32_t flags) = 0;
};

} // namespace Platform::Gfx
