/*
 * A mouse device without hardware: each call writes its name and arguments to the log, then
 * returns the result the log has next for that name. Tests thereby steer failures of a single
 * method by scripting its name. The log is held by reference and must outlive the device.
 */
#pragma once

#include "platform/gfx/InputDevice.h"
#include "platform/gfx/fake/CallArgs.h"
#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

// The mouse device: records each call; GetDeviceData answers what
// "InputDevice::GetDeviceData" is scripted to (an overflow, an error) and no items.
class FakeInputDevice : public InputDevice, public FakeTagged {
public:
    explicit FakeInputDevice(CallLog& log) : _log(log) {}

    Result SetDataFormat(const InputDataFormat& format) override {
        _log.Record("InputDevice::SetDataFormat", CallArgs::Of(format.size, format.objectSize, format.flags, format.dataSize, format.objects));
        return _log.Next("InputDevice::SetDataFormat");
    }
    Result SetCooperativeLevel(WindowHandle window, uint32_t flags) override {
        _log.Record("InputDevice::SetCooperativeLevel", CallArgs::Of(window, Hex{flags}));
        return _log.Next("InputDevice::SetCooperativeLevel");
    }
    Result SetProperty(uint32_t property, const InputPropertyValue& value) override {
        _log.Record("InputDevice::SetProperty", CallArgs::Of(property, value.size, value.headerSize, value.object, value.how, value.data));
        return _log.Next("InputDevice::SetProperty");
    }
    Result Acquire() override {
        _log.Record("InputDevice::Acquire", "");
        return _log.Next("InputDevice::Acquire");
    }
    Result Unacquire() override {
        _log.Record("InputDevice::Unacquire", "");
        return _log.Next("InputDevice::Unacquire");
    }
    Result GetDeviceData(uint32_t itemSize, InputDeviceItem* items, uint32_t& count, uint32_t flags) override {
        // Recorded before count is cleared, so the log shows the count the caller passed in.
        _log.Record("InputDevice::GetDeviceData", CallArgs::Of(itemSize, count, Hex{flags}));
        // Cleared whatever the scripted result is: items is left unwritten, and a caller looping
        // over count must find nothing to read.
        count = 0;
        return _log.Next("InputDevice::GetDeviceData");
    }

private:
    CallLog& _log;
};

} // namespace Platform::Gfx
