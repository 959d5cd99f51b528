/*
 * Holds the slow paths of the lock, for when Enter finds another owner or Leave finds waiters.
 * EnterContended spins, then registers as a waiter and sleeps until WakeWaiter releases the
 * semaphore; being woken grants nothing, so the thread competes for the lock again. The recursion
 * count is left to Enter and Leave.
 */
#include "foundation/threading/CriticalSection.h"

#include "foundation/core/Debug.h"
#include "foundation/core/SystemInfo.h"
#include "platform/Semaphore.h"

namespace Core {

namespace {

inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

CriticalSection::CriticalSection()
    : _spinCount(SystemInfo::Instance().GetNumCpuCores() == 1 ? 0 : kSpinCount) {
}

CriticalSection::~CriticalSection() {
    delete _semaphore.load();
}

void CriticalSection::LeaveWithoutOwning() {
    Core::AssertFailedMsg("IsOwnedByCaller()", "CriticalSection::Leave() by a thread that does not own it",
                          __FILE__, __LINE__);
}

void CriticalSection::WakeWaiter() {
    // Removes the sleeper's registration for it; the woken thread registers again when it retries.
    _waiterCount.fetch_sub(1);
    GetSemaphore()->Release(1);
}

Platform::Semaphore* CriticalSection::GetSemaphore() {
    Platform::Semaphore* sem = _semaphore.load();
    if (sem != nullptr) {
        return sem;
    }
    Platform::Semaphore* fresh = new Platform::Semaphore(0, 0x7FFFFFFF);
    // On failure the exchange writes the installed pointer into sem, which is returned below.
    if (_semaphore.compare_exchange_strong(sem, fresh)) {
        return fresh;
    }
    // Another thread installed one first: use that one.
    delete fresh;
    return sem;
}

void CriticalSection::EnterContended(uint32_t tid) {
    for (uint32_t i = 0; i < _spinCount; ++i) {
        uint32_t expected = 0;
        if (_ownerThreadId.load(std::memory_order_relaxed) == 0 &&
            _ownerThreadId.compare_exchange_strong(expected, tid)) {
            return;
        }
        SpinPause();
    }
    Platform::Semaphore* sem = GetSemaphore();
    for (;;) {
        // Register, then try: a releaser that misses the registration has
        // already freed the lock, so the attempt below succeeds.
        _waiterCount.fetch_add(1);
        uint32_t expected = 0;
        if (_ownerThreadId.compare_exchange_strong(expected, tid)) {
            break;
        }
        sem->Wait();
    }
    // If a releaser has also counted this thread off, the count dips to -1 and one permit is left
    // over; the next sleeper uses it up, loops and registers twice, which evens the count.
    _waiterCount.fetch_sub(1);
}

} // namespace Core
