#pragma once

#include "foundation/threading/CriticalSection.h"

namespace IO {

// Holds a critical section for one scope. The section is recursive, so a
// locked operation may call others that take the same lock.
class ScopedLock {
public:
    explicit ScopedLock(Core::CriticalSection& critSect) : _critSect(critSect) { _critSect.Enter(); }
    ~ScopedLock() { _critSect.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Core::CriticalSection& _critSect;
};

} // namespace IO
