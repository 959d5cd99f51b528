#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Thread.h"

namespace Platform {
class Semaphore;
}

namespace Core {

// The engine's one lock: recursive, owned by a thread id. An uncontended Enter
// is one thread-id query and one compare-exchange, a recursive Enter no atomic
// operation at all. Under contention a thread spins for a while and then sleeps
// on a semaphore that is created only when contention first happens.
class CriticalSection {
public:
    static constexpr uint32_t kSpinCount = 4096;

    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() {
        const uint32_t tid = Platform::Thread::CurrentId();
        if (_ownerThreadId.load(std::memory_order_relaxed) == tid) {
            ++_recursionCount;
            return;
        }
        uint32_t expected = 0;
        if (!_ownerThreadId.compare_exchange_strong(expected, tid)) {
            EnterContended(tid);
        }
        ++_recursionCount;
    }

    // Only the owner may leave; each Enter needs its Leave.
    void Leave() {
        if (!IsOwnedByCaller()) {
            LeaveWithoutOwning();
        }
        if (--_recursionCount > 0) {
            return;
        }
        // Sequentially consistent store and load: a waiter that registered
        // before trying the lock is either seen here or finds the lock free.
        _ownerThreadId.store(0);
        if (_waiterCount.load() > 0) {
            WakeWaiter();
        }
    }

    bool IsOwnedByCaller() const {
        return _ownerThreadId.load(std::memory_order_relaxed) == Platform::Thread::CurrentId();
    }
    // For tests and diagnostics: whether contention ever made a semaphore.
    bool HasSemaphore() const { return _semaphore.load() != nullptr; }
    uint32_t GetSpinCount() const { return _spinCount; }
    // Makes a lock skip spinning, as on a one-processor machine.
    void SetSpinCount(uint32_t spinCount) { _spinCount = spinCount; }

private:
    void EnterContended(uint32_t tid);
    void WakeWaiter();
    [[noreturn]] static void LeaveWithoutOwning();
    Platform::Semaphore* GetSemaphore();

    std::atomic<uint32_t> _ownerThreadId{0};
    uint32_t _spinCount;
    std::atomic<int32_t> _waiterCount{0};
    std::atomic<Platform::Semaphore*> _semaphore{nullptr};
    int32_t _recursionCount = 0;
};

} // namespace Core
