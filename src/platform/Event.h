#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Platform {

// A Windows-style event. An auto-reset event releases one waiter per Signal and
// clears itself; a manual-reset event stays signalled until Reset.
// Any thread may signal or wait.
class Event {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    explicit Event(bool manualReset = false, bool initiallySignalled = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Signal();
    void Reset();
    void Wait();
    // True when the event was signalled within timeoutMs (kInfinite waits for ever).
    bool WaitTimeout(uint32_t timeoutMs);
    // A wait with time-out 0.
    bool Peek() { return WaitTimeout(0); }
    bool IsManualReset() const { return _manualReset; }

private:
    std::mutex _mutex;
    std::condition_variable _cond;
    bool _signalled;
    const bool _manualReset;
};

} // namespace Platform
