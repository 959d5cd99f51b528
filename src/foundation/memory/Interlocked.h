#pragma once

#include <atomic>
#include <cstdint>

namespace Memory {

// Atomic counting for values shared between threads, such as reference counts.
class Interlocked {
public:
    // Each returns the new value.
    static int32_t Increment(std::atomic<int32_t>& value) {
        return value.fetch_add(1, std::memory_order_acq_rel) + 1;
    }
    static int32_t Decrement(std::atomic<int32_t>& value) {
        return value.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
};

} // namespace Memory
