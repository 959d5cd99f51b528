#pragma once

#include "platform/RecursiveMutex.h"

namespace IO {

// Holds a recursive lock for one scope.
// TODO: switch the IO locks to Core::CriticalSection and its scope guard once
// the threads work is on main; only recursive Lock/Unlock is relied on.
class ScopedLock {
public:
    explicit ScopedLock(Platform::RecursiveMutex& mutex) : _mutex(mutex) { _mutex.Lock(); }
    ~ScopedLock() { _mutex.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Platform::RecursiveMutex& _mutex;
};

} // namespace IO
