#pragma once

#include <cstdint>

#include "platform/Event.h"

namespace Threading {

// One event: auto-reset unless asked otherwise, initially not signalled.
// With auto-reset, one Signal releases one waiter and the event clears itself.
class Event {
public:
    explicit Event(bool manualReset = false) : _event(manualReset, false) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Signal() { _event.Signal(); }
    void Reset() { _event.Reset(); }
    void Wait() { _event.Wait(); }
    // True if the event was signalled within the milliseconds, false on time-out.
    bool WaitTimeout(int timeoutMs) {
        return _event.WaitTimeout(timeoutMs < 0 ? 0u : static_cast<uint32_t>(timeoutMs));
    }
    // A wait with time-out 0: true if the event was signalled (and, with
    // auto-reset, takes the signal).
    bool Peek() { return _event.Peek(); }

private:
    Platform::Event _event;
};

} // namespace Threading
