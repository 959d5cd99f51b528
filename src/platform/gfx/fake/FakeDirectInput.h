/*
 * Makes fake input devices that share this object's log, with creation recorded and open to
 * scripted failure.
 */
#pragma once

#include "platform/gfx/DirectInput.h"
#include "platform/gfx/fake/CallArgs.h"
#include "platform/gfx/fake/CallLog.h"
#include "platform/gfx/fake/FakeInputDevice.h"

namespace Platform::Gfx {

class FakeDirectInput : public DirectInput, public FakeTagged {
public:
    explicit FakeDirectInput(CallLog& log) : _log(log) {}

    Result CreateDevice(InputDeviceKind kind, InputDevice** device) override {
        _log.Record("DirectInput::CreateDevice", CallArgs::Of(kind));
        if (!device) {
            return Results::InvalidCall;
        }
        Result r = _log.Next("DirectInput::CreateDevice");
        // A scripted failure hands back null, while a null out pointer is refused before the log
        // is asked.
        if (Failed(r)) {
            *device = nullptr;
            return r;
        }
        auto* d = new FakeInputDevice(_log);
        // Every input device gets this same tag, so the tag alone can't tell two apart.
        d->SetTag("InputDevice");
        *device = d;
        return Results::Ok;
    }

private:
    CallLog& _log;
};

} // namespace Platform::Gfx
