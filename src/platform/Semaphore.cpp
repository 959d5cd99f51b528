/*
 * Keeps a count between 0 and a maximum under one mutex; Release raises it and wakes waiters,
 * which sleep until they can take a unit.
 */
#include "platform/Semaphore.h"

#include <chrono>

namespace Platform {

Semaphore::Semaphore(int32_t initialCount, int32_t maximumCount)
    : _count(initialCount < 0 ? 0 : initialCount), _maximum(maximumCount < 1 ? 1 : maximumCount) {
    if (_count > _maximum) {
        _count = _maximum;
    }
}

bool Semaphore::Release(int32_t count) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Comparing with the room left avoids overflow in the sum: at 3 of 5, a release of 3 exceeds 2
    // and is refused.
    if (count < 1 || count > _maximum - _count) {
        return false;
    }
    _count += count;
    if (count == 1) {
        _cond.notify_one();
    } else {
        _cond.notify_all();
    }
    return true;
}

void Semaphore::Wait() {
    WaitTimeout(kInfinite);
}

bool Semaphore::WaitTimeout(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(_mutex);
    // Rechecked after each wake-up, since another thread may have taken the unit first.
    auto ready = [this] { return _count > 0; };
    if (timeoutMs == kInfinite) {
        _cond.wait(lock, ready);
    } else if (!_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return false;
    }
    --_count;
    return true;
}

int32_t Semaphore::Count() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _count;
}

} // namespace Platform
