#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Platform {

// A counting semaphore with a maximum count, as Windows defines one.
class Semaphore {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    Semaphore(int32_t initialCount, int32_t maximumCount);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Adds count; false (and no change) when the maximum would be exceeded or
    // count is not positive.
    bool Release(int32_t count = 1);
    void Wait();
    // True when a unit was taken within timeoutMs.
    bool WaitTimeout(uint32_t timeoutMs);
    int32_t Count() const;

private:
    mutable std::mutex _mutex;
    std::condition_variable _cond;
    int32_t _count;
    const int32_t _maximum;
};

} // namespace Platform
