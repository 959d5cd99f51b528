/*
 * Builds the event from a flag, a mutex and a condition variable. Signals are not counted: two in
 * a row before a wait release one waiter of an auto-reset event.
 */
#include "platform/Event.h"

#include <chrono>

namespace Platform {

Event::Event(bool manualReset, bool initiallySignalled)
    : _signalled(initiallySignalled), _manualReset(manualReset) {
}

void Event::Signal() {
    std::lock_guard<std::mutex> lock(_mutex);
    _signalled = true;
    if (_manualReset) {
        _cond.notify_all();
    } else {
        _cond.notify_one();
    }
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _signalled = false;
}

void Event::Wait() {
    WaitTimeout(kInfinite);
}

bool Event::WaitTimeout(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(_mutex);
    auto ready = [this] { return _signalled; };
    if (timeoutMs == kInfinite) {
        _cond.wait(lock, ready);
    } else if (!_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return false;
    }
    if (!_manualReset) {
        // Cleared under the lock that saw it set, so no second waiter gets the same signal.
        _signalled = false;
    }
    return true;
}

} // namespace Platform
