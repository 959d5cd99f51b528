#pragma once

#include <mutex>

namespace Platform {

// A lock the holding thread may take again; each Lock needs its Unlock.
class RecursiveMutex {
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void Lock() { _mutex.lock(); }
    bool TryLock() { return _mutex.try_lock(); }
    void Unlock() { _mutex.unlock(); }

private:
    std::recursive_mutex _mutex;
};

} // namespace Platform
