#pragma once

#include <atomic>
#include <cstdint>

namespace Threading {

// Atomic operations on plain 32-bit fields and pointers that other threads
// read, with the results of the Windows Interlocked family. Every operation
// is sequentially consistent.
class Interlocked {
public:
    // Each returns the new value.
    static int32_t Increment(int32_t& value) { return Ref(value).fetch_add(1) + 1; }
    static int32_t Decrement(int32_t& value) { return Ref(value).fetch_sub(1) - 1; }
    static int32_t Add(int32_t& value, int32_t amount) { return Ref(value).fetch_add(amount) + amount; }
    // Each returns the previous value.
    static int32_t Exchange(int32_t& value, int32_t newValue) { return Ref(value).exchange(newValue); }
    // Stores newValue only when the field holds comparand.
    static int32_t CompareExchange(int32_t& value, int32_t newValue, int32_t comparand) {
        Ref(value).compare_exchange_strong(comparand, newValue);
        return comparand;
    }
    static void* ExchangePointer(void*& target, void* value) { return std::atomic_ref<void*>(target).exchange(value); }
    static void* CompareExchangePointer(void*& target, void* value, void* comparand) {
        std::atomic_ref<void*>(target).compare_exchange_strong(comparand, value);
        return comparand;
    }
    // An atomic read of a field other threads change.
    static int32_t Load(int32_t& value) { return Ref(value).load(); }

private:
    static std::atomic_ref<int32_t> Ref(int32_t& value) { return std::atomic_ref<int32_t>(value); }
};

} // namespace Threading
