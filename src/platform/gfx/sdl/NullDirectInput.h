#pragma once

#include "platform/gfx/DirectInput.h"
#include "platform/gfx/InputDevice.h"

namespace Platform::Gfx {

// The real DirectInput mouse: the game reads the mouse from window messages
// and discards this device's data, so every call succeeds and no item comes.
class NullInputDevice : public InputDevice {
public:
    Result SetDataFormat(const InputDataFormat& format) override { return Results::Ok; }
    Result SetCooperativeLevel(WindowHandle window, uint32_t flags) override { return Results::Ok; }
    Result SetProperty(uint32_t property, const InputPropertyValue& value) override { return Results::Ok; }
    Result Acquire() override { return Results::Ok; }
    Result Unacquire() override { return Results::Ok; }
    Result GetDeviceData(uint32_t itemSize, InputDeviceItem* items, uint32_t& count, uint32_t flags) override {
        count = 0;
        return Results::Ok;
    }
};

class NullDirectInput : public DirectInput {
public:
    Result CreateDevice(InputDeviceKind kind, InputDevice** device) override {
        if (!device) {
            return Results::InvalidCall;
        }
        *device = new NullInputDevice();
        return Results::Ok;
    }
};

} // namespace Platform::Gfx
